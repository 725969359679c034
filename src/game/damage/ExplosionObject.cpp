#include "game/damage/ExplosionObject.h"

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

namespace sw::game {

namespace {
// The live pieces of every blast, oldest at `next` once the ring has gone round.
struct Pieces {
  Ref<GameObject> ring[ExplosionObject::kMaxPieces];
  int next = 0;
};
Pieces pieces;
}  // namespace

void ExplosionObject::Keep(GameObject& piece) {
  Ref<GameObject>& slot = pieces.ring[pieces.next];
  pieces.next = (pieces.next + 1) % kMaxPieces;
  // A piece of another world (a test's, a bench's) is only forgotten.
  if (GameObject* old = slot.get(); old && &old->world() == &world()) world().Destroy(old);
  slot = &piece;
}

void ExplosionObject::Start() {
  if (!Prefab) return;
  Transform* self = transform();
  for (int i = 0; i < Num; ++i) {
    // Within -1.0 to 0.9 m sideways and -1.0 to 1.9 m up of the object.
    const Vector3 offset = Vector3(float(RandomRange(-10, 10)), float(RandomRange(-10, 20)),
                                   float(RandomRange(-10, 10))) /
                           10.0f;
    GameObject* piece = Instantiate(*Prefab, self->position() + offset, self->rotation());
    if (!piece) continue;
    Destroy(piece, LifeTimeObject);
    Keep(*piece);
    // RandomRange(1, 1) is 1, so a random scale of 1 still sizes the piece.
    const int s = RandomScale ? RandomRange(1, Scale) : Scale;
    if (s > 0) piece->transform()->SetLocalScale(Vector3(float(s)));
    if (auto* body = piece->GetComponent<Rigidbody>())
      body->AddForce({RandomRange(-Force.x, Force.x), RandomRange(-Force.y, Force.y),
                      RandomRange(-Force.z, Force.z)});
  }
}

void ExplosionObject::Describe(TypeInfo<ExplosionObject>& t) {
  t.Field("Force", &ExplosionObject::Force)
      .Field("Prefab", &ExplosionObject::Prefab)
      .Field("Num", &ExplosionObject::Num)
      .Field("Scale", &ExplosionObject::Scale)
      .Field("Sounds", &ExplosionObject::Sounds)
      .Field("LifeTimeObject", &ExplosionObject::LifeTimeObject)
      .Field("RandomScale", &ExplosionObject::RandomScale);
}

}  // namespace sw::game
