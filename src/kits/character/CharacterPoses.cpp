/*
 * Bakes a built-in table of poses into keyframe tracks for a figure made of separate blocks.
 * Build() sorts the child blocks into body parts by name, finds the joints from their sizes and
 * positions, and writes a rotation and a position track per block for every pose and alias. The
 * blocks are siblings with no skeleton between them, so each position has to be computed to keep a
 * limb attached while it turns. The Animation component then plays the result; nothing here runs
 * per frame.
 */
#include "kits/character/CharacterPoses.h"

#include <array>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace sw::kits {

namespace {

// kGroups must stay last, as it sizes the per-group arrays.
enum Group { kBody, kHead, kArmL, kArmR, kLegL, kLegR, kGroups };

// Drops measured on the figure itself rather than in metres.
constexpr float kKneel = -1;  // onto the knees
// Both are markers that Build() compares exactly, so -1 and -2 cannot serve as real drops in
// metres.
constexpr float kLie = -2;    // flat on the ground

// A group that a key does not list keeps a zero angle, which is its bind pose.
struct Key {
  float t = 0;
  std::array<Vector3, kGroups> euler{};  // [deg] per group
  float drop = 0;                        // [m] the whole figure sinks, or kKneel / kLie
  float back = 0;                        // [leg lengths] the whole figure slides backwards
};

// Key times run from 0 to length. The looping poses end on the same key they start with, so they
// wrap without a jump.
struct PoseDef {
  const char* name;
  float length;  // [s]
  bool loop;
  std::vector<Key> keys;
};

Key K(float t, std::initializer_list<std::pair<Group, Vector3>> g, float drop = 0, float back = 0) {
  Key k;
  k.t = t;
  for (const auto& [group, e] : g) k.euler[group] = e;
  k.drop = drop;
  k.back = back;
  return k;
}

// A two-beat gait: legs and arms swing opposite each other.
PoseDef Gait(const char* name, float length, float legs, float arms, float lean) {
  auto beat = [&](float t, float s) {
    return K(t, {{kBody, {lean, 0, 0}},
                 {kLegL, {-legs * s, 0, 0}},
                 {kLegR, {legs * s, 0, 0}},
                 {kArmL, {arms * s, 0, 0}},
                 {kArmR, {-arms * s, 0, 0}}});
  };
  // Walk, for one: the left leg is at -26 degrees at 0 s, +26 at 0.45 s and -26 again at 0.9 s,
  // with the left arm at +22, -22 and +22.
  return {name, length, true, {beat(0, 1), beat(length * 0.5f, -1), beat(length, 1)}};
}

// Built once and never changed afterwards; Build() keeps pointers into this list.
const std::vector<PoseDef>& Poses() {
  static const std::vector<PoseDef> poses = [] {
    std::vector<PoseDef> p;
    p.push_back({"Idle",
                 2.0f,
                 true,
                 {K(0, {{kArmL, {0, 0, -4}}, {kArmR, {0, 0, 4}}}),
                  K(1.0f, {{kArmL, {0, 0, -7}}, {kArmR, {0, 0, 7}}, {kHead, {3, 0, 0}}}, 0.012f),
                  K(2.0f, {{kArmL, {0, 0, -4}}, {kArmR, {0, 0, 4}}})}});
    p.push_back(Gait("Walk", 0.9f, 26, 22, 3));
    p.push_back(Gait("Run", 0.56f, 48, 55, 12));
    p.push_back(Gait("FastRun", 0.34f, 65, 75, 24));
    p.push_back(
        {"Punch",
         0.45f,
         false,
         {K(0, {}), K(0.14f, {{kArmR, {-95, 0, 0}}, {kArmL, {-35, 0, -10}}, {kBody, {4, -18, 0}}}),
          K(0.3f, {{kArmR, {-92, 0, 0}}, {kArmL, {-35, 0, -10}}, {kBody, {4, -18, 0}}}),
          K(0.45f, {})}});
    p.push_back({"Kick",
                 0.6f,
                 false,
                 {K(0, {}),
                  K(0.2f, {{kLegR, {-88, 0, 0}},
                           {kBody, {-12, 0, 0}},
                           {kArmL, {0, 0, -35}},
                           {kArmR, {0, 0, 35}}}),
                  K(0.4f, {{kLegR, {-80, 0, 0}},
                           {kBody, {-10, 0, 0}},
                           {kArmL, {0, 0, -30}},
                           {kArmR, {0, 0, 30}}}),
                  K(0.6f, {})}});
    p.push_back({"Shoot",
                 0.3f,
                 false,
                 {K(0, {{kArmR, {-86, 0, 0}}, {kArmL, {-80, 0, 0}}, {kBody, {0, -10, 0}}}),
                  K(0.06f, {{kArmR, {-98, 0, 0}}, {kArmL, {-90, 0, 0}}, {kBody, {-3, -10, 0}}}),
                  K(0.3f, {{kArmR, {-86, 0, 0}}, {kArmL, {-80, 0, 0}}, {kBody, {0, -10, 0}}})}});
    p.push_back({"Throw",
                 0.6f,
                 false,
                 {K(0, {}), K(0.2f, {{kArmR, {-165, 0, 0}}, {kBody, {-8, 10, 0}}}),
                  K(0.35f, {{kArmR, {-80, 0, 0}}, {kBody, {10, -12, 0}}}), K(0.6f, {})}});
    // The legs do not follow the body's tilt, so they carry about 70 degrees of their own to trail
    // in line with it. The head does follow: its -45 against the body's 70 leaves it about 25
    // degrees down.
    p.push_back({"FlyMagic",
                 1.2f,
                 true,
                 {K(0, {{kBody, {70, 0, 0}},
                        {kArmR, {-170, 0, 0}},
                        {kArmL, {-20, 0, -10}},
                        {kLegL, {72, 0, 0}},
                        {kLegR, {66, 0, 0}},
                        {kHead, {-45, 0, 0}}}),
                  K(0.6f, {{kBody, {72, 0, 0}},
                           {kArmR, {-172, 0, 0}},
                           {kArmL, {-24, 0, -12}},
                           {kLegL, {66, 0, 0}},
                           {kLegR, {72, 0, 0}},
                           {kHead, {-45, 0, 0}}}),
                  K(1.2f, {{kBody, {70, 0, 0}},
                           {kArmR, {-170, 0, 0}},
                           {kArmL, {-20, 0, -10}},
                           {kLegL, {72, 0, 0}},
                           {kLegR, {66, 0, 0}},
                           {kHead, {-45, 0, 0}}})}});
    p.push_back({"GetHit",
                 0.35f,
                 false,
                 {K(0, {}),
                  K(0.08f, {{kBody, {-14, 0, 0}},
                            {kHead, {-12, 0, 0}},
                            {kArmL, {0, 0, -25}},
                            {kArmR, {0, 0, 25}}}),
                  K(0.35f, {})}});
    // Ends with the legs still apart instead of returning to the bind pose as the punch and kick
    // do.
    p.push_back({"Jump",
                 0.5f,
                 false,
                 {K(0, {}),
                  K(0.15f, {{kLegL, {-35, 0, 0}},
                            {kLegR, {15, 0, 0}},
                            {kArmL, {-20, 0, -40}},
                            {kArmR, {-20, 0, 40}}}),
                  K(0.5f, {{kLegL, {-20, 0, 0}}, {kLegR, {10, 0, 0}}})}});
    // Turning the legs 90 degrees lays them level, while kKneel sinks the figure by a share of its
    // own leg length. From there the body and head slump forward.
    p.push_back(
        {"die_knees",
         1.1f,
         false,
         {K(0, {}),
          K(0.45f,
            {{kLegL, {90, 0, 0}}, {kLegR, {90, 0, 0}}, {kArmL, {-10, 0, -8}}, {kArmR, {-10, 0, 8}}},
            kKneel),
          K(1.1f,
            {{kLegL, {90, 0, 0}},
             {kLegR, {90, 0, 0}},
             {kBody, {28, 0, 0}},
             {kHead, {25, 0, 0}},
             {kArmL, {-15, 0, -5}},
             {kArmR, {-15, 0, 5}}},
            kKneel)}});
    // Knocked flat: thrown backwards about the feet, away from the blow, arms flung out.
    p.push_back({"FallBack",
                 0.7f,
                 false,
                 {K(0, {}),
                  K(0.16f,
                    {{kBody, {-30, 0, 0}},
                     {kLegL, {-12, 0, 0}},
                     {kLegR, {-8, 0, 0}},
                     {kHead, {-15, 0, 0}},
                     {kArmL, {-70, 0, -30}},
                     {kArmR, {-70, 0, 30}}},
                    0.05f, 0.12f),
                  K(0.4f,
                    {{kBody, {-62, 0, 0}},
                     {kLegL, {-55, 0, 0}},
                     {kLegR, {-50, 0, 0}},
                     {kHead, {-20, 0, 0}},
                     {kArmL, {-40, 0, -60}},
                     {kArmR, {-40, 0, 60}}},
                    0.35f, 0.5f),
                  K(0.7f,
                    {{kBody, {-86, 0, 0}},
                     {kLegL, {-84, 0, 0}},
                     {kLegR, {-80, 0, 0}},
                     {kHead, {-4, 0, 0}},
                     {kArmL, {-10, 0, -78}},
                     {kArmR, {-10, 0, 78}}},
                    kLie, 1)}});
    return p;
  }();
  return poses;
}

// Matches anywhere in the name and minds the case, so "UpperArmL" counts as "ArmL" but "armL" does
// not.
bool NameHas(const std::string& n, std::initializer_list<const char*> parts) {
  for (const char* p : parts)
    if (n.find(p) != std::string::npos) return true;
  return false;
}

// One animated block with its pose at the time of Build(), which every key is computed from.
struct Member {
  Transform* t;
  Group group;
  Vector3 bindPos;
  Quaternion bindRot;
};

}  // namespace

// Call it while the figure stands in its bind pose, since the current local transforms are taken
// as that pose. Without an Animation or a rendered child it does nothing. A second call skips
// states that already have tracks, so a changed swing does not reach them.
void CharacterPoses::Build() {
  auto* anim = GetComponent<Animation>();
  if (!anim) return;

  std::vector<Member> members;
  for (Transform* c : transform()->children()) {
    if (!c->GetComponent<MeshRenderer>()) continue;  // spawn points, sensors, hit volumes
    const std::string& n = c->gameObject()->name();
    Group g = kBody;
    // The first match wins, arms before legs before head; a name that matches nothing moves with
    // the body.
    if (NameHas(n, {"ArmL", "HandL"}))
      g = kArmL;
    else if (NameHas(n, {"ArmR", "HandR"}))
      g = kArmR;
    else if (NameHas(n, {"LegL", "BootL", "FootL", "ShinL"}))
      g = kLegL;
    else if (NameHas(n, {"LegR", "BootR", "FootR", "ShinR"}))
      g = kLegR;
    else if (NameHas(n, {"Head", "Mask", "Hair", "Hat", "Visor", "Helmet"}))
      g = kHead;
    // Tracks find their block by name, so a second block of the same name would get competing
    // tracks; just the first is animated.
    bool duplicate = false;
    for (const Member& m : members) duplicate |= m.t->gameObject()->name() == n;
    if (!duplicate) members.push_back({c, g, c->localPosition(), c->localRotation()});
  }
  if (members.empty()) return;

  // Joints from the blocks' bind pose: top of the legs and arms, bottom of the head.
  std::array<Vector3, kGroups> pivot{};
  // Used when no block's name begins with "Leg".
  float hip = 0.9f, legLength = 0.9f;
  std::array<bool, kGroups> found{};
  for (const Member& m : members) {
    const std::string& n = m.t->gameObject()->name();
    const Vector3 s = m.t->localScale();
    // Only a block whose name begins with "Leg" sets the hip; boots and shins share the group but
    // not the joint. The scale is taken as the height: a leg centred at 0.45 and 0.9 tall gives a
    // hip at 0.9 and a leg length of 0.9.
    if ((m.group == kLegL || m.group == kLegR) && n.rfind("Leg", 0) == 0) {
      pivot[m.group] = m.bindPos + Vector3(0, s.y * 0.5f, 0);
      hip = pivot[m.group].y;
      legLength = s.y;
      found[m.group] = true;
    } else if ((m.group == kArmL || m.group == kArmR) && !found[m.group]) {
      pivot[m.group] = m.bindPos + Vector3(0, s.y * 0.5f - 0.05f, 0);
      found[m.group] = true;
    } else if (m.group == kHead && !found[kHead]) {
      pivot[kHead] = m.bindPos - Vector3(0, s.y * 0.5f, 0);
      found[kHead] = true;
    }
  }
  // The body tips about the hips, on the figure's centre line.
  pivot[kBody] = {0, hip, 0};
  float torsoHalfDepth = 0.2f;
  for (const Member& m : members)
    if (m.t->gameObject()->name().rfind("Torso", 0) == 0)
      torsoHalfDepth = m.t->localScale().z * 0.5f;
  // A leg group without such a block, boots alone for example, turns about the bind position of
  // its last block.
  for (Group g : {kLegL, kLegR, kArmL, kArmR})
    if (!found[g]) {
      for (const Member& m : members)
        if (m.group == g) pivot[g] = m.bindPos;
    }

  // swing scales the forward and back angle of limbs and head but leaves the body's lean: at 0.5 a
  // walk's 26 degree leg swing becomes 13 while the lean stays 3.
  auto rot = [&](const Key& k, Group g) {
    Vector3 e = k.euler[g];
    if (g != kBody) e.x *= swing;
    return Euler(e);
  };

  // Each pose goes in under its own name first, then once more for each alias that names it; an
  // alias for an unknown pose adds nothing.
  std::vector<std::pair<const PoseDef*, std::string>> wanted;
  for (const PoseDef& def : Poses()) wanted.emplace_back(&def, def.name);
  for (const PoseAlias& a : aliases)
    for (const PoseDef& def : Poses())
      if (a.pose == def.name && !a.state.empty()) wanted.emplace_back(&def, a.state);

  for (const auto& [defp, stateName] : wanted) {
    const PoseDef& def = *defp;
    AnimationState* st = anim->GetState(stateName);
    // Tracks that are already there win over the built-in pose.
    if (st && !st->tracks.empty()) continue;
    // An existing state without tracks keeps its own length and loop setting.
    if (!st) {
      AnimationState s;
      s.name = stateName;
      s.length = def.length;
      s.loop = def.loop;
      anim->states.push_back(std::move(s));
      // Taken after the push, which may move the whole list in memory; the pointer is looked up
      // anew for each pose for the same reason.
      st = &anim->states.back();
    }
    for (const Member& m : members) {
      AnimationTrack rotTrack, posTrack;
      rotTrack.path = posTrack.path = m.t->gameObject()->name();
      rotTrack.property = "rotation";
      posTrack.property = "position";
      for (const Key& k : def.keys) {
        // Stretches the pose to the state's length: the punch's key at 0.14 of 0.45 s lands at
        // 0.28 in a state of 0.9 s.
        const float t = k.t * st->length / def.length;
        // Lying, the torso's back rests on the ground: the hip ends about a torso's half
        // depth up.
        const float drop = k.drop == kKneel ? legLength * 0.82f
                           : k.drop == kLie ? hip - torsoHalfDepth
                                            : k.drop;
        // With a hip and leg length of 0.9 and a torso half depth of 0.2, kneeling sinks the
        // figure 0.738 and lying 0.7, and a back of 1 slides it 0.9 towards -z.
        const Vector3 sink(0, -drop, -k.back * legLength);
        const Quaternion rb = rot(k, kBody);
        Vector3 p = m.bindPos;
        Quaternion q = m.bindRot;
        // Legs sink and slide with the figure but ignore the body's rotation, so a leaning torso
        // does not lift the feet. Poses that tip the whole figure must therefore turn the legs
        // too.
        if (m.group == kLegL || m.group == kLegR) {
          const Quaternion r = rot(k, m.group);
          // Turning the offset from the joint, not just the block, keeps a boot at its distance
          // from the hip as the leg swings.
          p = pivot[m.group] + sink + r * (p - pivot[m.group]);
          q = r * q;
        } else {
          // Arms and head turn about their own joint first and are then carried round the hips
          // with the torso. The other way round they would turn about a joint the body has already
          // moved away from.
          if (m.group != kBody) {
            const Quaternion r = rot(k, m.group);
            p = pivot[m.group] + r * (p - pivot[m.group]);
            q = r * q;
          }
          p = pivot[kBody] + sink + rb * (p - pivot[kBody]);
          q = rb * q;
        }
        rotTrack.keys.push_back({t, EulerAngles(q)});
        posTrack.keys.push_back({t, p});
      }
      st->tracks.push_back(std::move(rotTrack));
      st->tracks.push_back(std::move(posTrack));
    }
  }
  // A default that was already chosen is kept.
  if (anim->defaultState.empty()) anim->defaultState = "Idle";
  // Comes last, once all states and tracks are in place.
  anim->Rebind();
}

void PoseAlias::Describe(RecordBuilder<PoseAlias>& r) {
  r.Field("state", &PoseAlias::state).Field("pose", &PoseAlias::pose);
}

void CharacterPoses::Describe(TypeInfo<CharacterPoses>& t) {
  t.Field("swing", &CharacterPoses::swing)
      .Field("aliases", &CharacterPoses::aliases)
      .Method("Build", &CharacterPoses::Build);
}

}  // namespace sw::kits
