#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/render/GlContext.h"
#include "engine/render/GpuContext.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/OverlayText.h"
#include "engine/ui/OverlayTexture.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Style.h"
#include "engine/ui/UIFonts.h"
#include "engine/ui/UIPainter.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystemImpl.h"
#include "engine/ui/Widget.h"

namespace sw {

namespace {

constexpr ImDrawListFlags kListFlags =
    ImDrawListFlags_AntiAliasedLines | ImDrawListFlags_AntiAliasedLinesUseTex |
    ImDrawListFlags_AntiAliasedFill | ImDrawListFlags_AllowVtxOffset;

// Forgets the GL backend of a context that is gone: its GL objects died with it, and shutting
// the backend down would delete names that may belong to the new context. Its state is plain
// data (names and sizes), so freeing the block is all that is left to do.
void DropBackend(ImGuiIO& io) {
  ImGui::MemFree(io.BackendRendererUserData);
  io.BackendRendererUserData = nullptr;
  io.BackendRendererName = nullptr;
  io.BackendFlags &= ~ImGuiBackendFlags_RendererHasVtxOffset;
}

bool Usable(const Component* c) {
  return c && c->isActiveAndEnabled();
}

// A selectable that is switched off for the player makes its whole object deaf to the pointer.
bool Dead(const GameObject& go) {
  for (const auto& c : go.components())
    if (auto* s = dynamic_cast<const Selectable*>(c.get());
        s && s->isActiveAndEnabled() && !s->interactable)
      return true;
  return false;
}

bool HandlesPointer(const GameObject& go) {
  for (const auto& up : go.components()) {
    const Component* c = up.get();
    if (!Usable(c)) continue;
    if (dynamic_cast<const Selectable*>(c)) return true;
    if (auto* w = dynamic_cast<const Widget*>(c); w && w->handlesPointer()) return true;
    if (dynamic_cast<const PointerHandler*>(c)) return true;
  }
  return false;
}

template <class F>
void Guarded(const GameObject& go, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(std::string("UI: ") + what + " on " + go.path() + " failed: " + e.what());
  }
}

enum class Event { Down, Up, Click };

// Delivers one pointer event to every usable component of the object; false if none took it.
bool Send(GameObject& go, Event ev, const PointerEvent& e) {
  if (!go.activeInHierarchy() || Dead(go)) return false;
  bool taken = false;
  for (size_t i = 0; i < go.components().size(); ++i) {
    Component* c = go.components()[i].get();
    if (!Usable(c)) continue;
    if (auto* w = dynamic_cast<Widget*>(c)) {
      const bool isSelectable = dynamic_cast<Selectable*>(c) != nullptr;
      if (ev == Event::Click && !isSelectable) {
        // only selectables react to clicks
      } else {
        taken = taken || isSelectable || w->handlesPointer();
        Guarded(go, "pointer event", [&] {
          if (ev == Event::Down)
            w->PointerDown(e);
          else if (ev == Event::Up)
            w->PointerUp(e);
          else
            w->PointerClick(e);
        });
      }
    }
    if (auto* h = dynamic_cast<PointerHandler*>(c)) {
      taken = true;
      Guarded(go, "pointer handler", [&] {
        if (ev == Event::Down)
          h->OnPointerDown(e);
        else if (ev == Event::Up)
          h->OnPointerUp(e);
        else
          h->OnPointerClick(e);
      });
    }
  }
  return taken;
}

void AdjustPress(GameObject& go, int delta) {
  for (const auto& c : go.components())
    if (auto* s = dynamic_cast<Selectable*>(c.get())) s->SetPressDelta(delta);
}

// A press read in frame K happened at some moment after the input of frame K - 1 was read.
// Only a widget drawn in frame K - 2 (and since) was surely on screen by then; one that showed
// up later lies under a finger that was already on its way down for what was there before (a
// tap during a long load). Frames alone do not cover a double tap: its second tap comes a
// tenth to a third of a second after the first, many frames after the panel the first one
// opened, so a widget also waits a moment of real time before it arms.
bool OnScreenBeforePress(const GameObject& go, int64_t frame, double now) {
  const UIRect* r = go.GetComponent<UIRect>();
  return !r || (r->shownSince() <= frame - 2 && now - r->shownAt() >= UISystem::kPressArmDelay);
}

Rect RectOf(const GameObject& go, const Rect& fallback) {
  if (const UIRect* r = go.GetComponent<UIRect>()) return r->screenRect();
  return fallback;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

UISystem::UISystem(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  ImGuiContext* previous = ImGui::GetCurrentContext();
  m.context = ImGui::CreateContext(uifonts::Atlas());
  ImGui::SetCurrentContext(m.context);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.DisplaySize =
      ImVec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  const ImDrawListSharedData* shared = ImGui::GetDrawListSharedData();
  m.overlayList = std::make_unique<ImDrawList>(shared);
  m.guiList = std::make_unique<ImDrawList>(shared);
  m.widgetList = std::make_unique<ImDrawList>(shared);
  for (int i = 0; i < Impl::kMaxPointers; ++i) m.pointers[i] = {};
  m.hits.reserve(64);
  m.drawOrder.reserve(8);
  ImGui::SetCurrentContext(previous);
}

UISystem::~UISystem() {
  Impl& m = *impl_;
  UIContextScope scope(m.context);
  if (m.frameOpen) ImGui::EndFrame();
  if (m.backendReady) {
    if (m.backendGeneration == gpu::generation())
      ImGui_ImplOpenGL3_Shutdown();
    else
      DropBackend(ImGui::GetIO());
  }
  m.overlayList.reset();
  m.guiList.reset();
  m.widgetList.reset();
  ImGui::DestroyContext(m.context);
}

ComponentList<Canvas, ListOrder::Kept>& UISystem::canvases() {
  return impl_->canvases;
}
ComponentList<OverlayTexture, ListOrder::Kept>& UISystem::overlayTextures() {
  return impl_->overlayTextures;
}
ComponentList<OverlayText, ListOrder::Kept>& UISystem::overlayTexts() {
  return impl_->overlayTexts;
}
ComponentList<Panel>& UISystem::panels() {
  return impl_->panels;
}
const GameObject* UISystem::topPanel() const {
  return impl_->lastTop;
}

void UISystem::SceneUnloading() {
  Impl& m = *impl_;
  for (auto& p : m.pointers) p.pressed = nullptr;
  m.hovered = nullptr;
  m.hits.clear();
}

static GameObject* TopHit(const UISystem::Impl& m, Vector2 p);

// ---------------------------------------------------------------------------------------------
// Frame begin: GL backend, library frame, pointer sampling.

void UISystem::Render() {
  BeginFrameIfNeeded();
}

void UISystem::BeginFrameIfNeeded() {
  Impl& m = *impl_;
  if (m.frameOpen) return;
  UIContextScope scope(m.context);
  ImGuiIO& io = ImGui::GetIO();
  m.screenWidth = Screen::width();
  m.screenHeight = Screen::height();
  io.DisplaySize = ImVec2(static_cast<float>(m.screenWidth), static_cast<float>(m.screenHeight));
  io.DeltaTime = std::max(world_.time().unscaledDeltaTime, 1e-4f);

  const uint32_t generation = gpu::generation();
  if (generation != 0 && drawEnabled_) {
    if (!m.backendReady || m.backendGeneration != generation) {
      if (m.backendReady) DropBackend(io);
      m.backendReady = ImGui_ImplOpenGL3_Init(gl::ShaderVersion());
      m.backendGeneration = generation;
    }
    if (m.backendReady) ImGui_ImplOpenGL3_NewFrame();
  }
  ImGui::NewFrame();
  m.frameOpen = true;

  for (ImDrawList* list : {m.overlayList.get(), m.guiList.get(), m.widgetList.get()}) {
    list->_ResetForNewFrame();
    list->PushTextureID(io.Fonts->TexID);
    list->PushClipRectFullScreen();
    list->Flags = kListFlags;
  }
  m.guiColor = Color::white();
  m.guiMatrix = Matrix4(1.0f);
  m.guiOwner = nullptr;

  // Pointers: fingers when there are any, otherwise the mouse.
  for (auto& p : m.pointers) {
    p.seen = p.down = p.up = p.cancelled = false;
  }
  m.mouseOverWidget = false;
  auto sample = [&](int id, Vector2 pos, bool down, bool up, bool held) {
    const bool over = TopHit(m, pos) != nullptr;
    if (id == -1) m.mouseOverWidget = over;
    Impl::Pointer* slot = nullptr;
    for (auto& p : m.pointers)
      if (p.active && p.id == id) slot = &p;
    if (!slot && !down) {
      // A pointer hovering or releasing without a press we saw.
      if (id == -1) m.mouseHover = true;
      return;
    }
    if (!slot) {
      for (auto& p : m.pointers)
        if (!p.active) {
          slot = &p;
          break;
        }
      if (!slot) return;
      *slot = {};
      slot->id = id;
      slot->active = true;
    }
    slot->seen = true;
    slot->position = pos;
    slot->down = down;
    slot->up = up;
    slot->held = held;
    slot->overWidget = over;
    if (down) {
      slot->pressTopLeft = {pos.x, static_cast<float>(m.screenHeight) - pos.y};
      slot->pressOverWidget = slot->overWidget;
    }
  };
  m.mouseHover = false;
  const auto& touches = Input::touches();
  if (!touches.empty()) {
    for (const Touch& t : touches) {
      const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
      sample(t.fingerId, t.position, t.phase == TouchPhase::Began, ended, !ended);
    }
  } else {
    const bool down = Input::GetMouseButtonDown(0);
    sample(-1, Input::mousePosition(), down, Input::GetMouseButtonUp(0), Input::GetMouseButton(0));
    m.mouseHover = true;
  }
  for (auto& p : m.pointers)
    if (p.active && !p.seen) {
      p.up = true;
      p.cancelled = true;
    }
}

// ---------------------------------------------------------------------------------------------
// Layout, events and painting of the widget trees.

namespace {

// Where both rectangles cover; empty (zero size at a's corner) when they do not meet.
Rect Intersection(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  if (x1 <= x0 || y1 <= y0) return Rect(a.x, a.y, 0, 0);
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

struct TreeWalk {
  UISystem::Impl& m;
  UIPainter* painter = nullptr;  // null: layout and hit list only
  float scale = 1;

  void Visit(GameObject* go, const Rect& parent, float alpha, bool isRoot) {
    if (!go->activeInHierarchy()) return;
    UIRect* ur = nullptr;
    Selectable* sel = nullptr;
    const Panel* panel = nullptr;
    bool target = false;
    Widget* widgets[8];
    int count = 0;
    for (const auto& up : go->components()) {
      Component* c = up.get();
      if (!ur) ur = dynamic_cast<UIRect*>(c);
      if (!panel)
        if (auto* pn = dynamic_cast<const Panel*>(c); pn && pn->isActiveAndEnabled()) panel = pn;
      auto* w = dynamic_cast<Widget*>(c);
      if (!w || !w->isActiveAndEnabled()) continue;
      if (count < 8) widgets[count++] = w;
      if (w->raycastTarget) target = true;
      if (!sel) sel = dynamic_cast<Selectable*>(w);
    }
    // A panel beneath the top one waits, unseen, until the top one closes.
    if (panel && m.topPanel && go != m.topPanel &&
        !m.topPanel->transform()->IsChildOf(go->transform()))
      return;
    const Rect rect = (ur && !isRoot) ? ur->Layout(parent, scale) : parent;
    Rect content = rect;
    if (panel && panel->fitSafeArea) content = Intersection(content, m.safeArea);
    if (sel) {
      const Vector2 d = sel->ContentOffset(scale);
      content.x += d.x;
      content.y += d.y;
    }
    const float childAlpha =
        (sel && !sel->interactable) ? alpha * style::kDisabledContentAlpha : alpha;
    if (!painter) {
      if (ur) ur->SetScreenRect(rect, m.frame, m.now);
      if (target) m.hits.push_back({go, rect});
      ++m.widgetCount;
    } else if (count > 0) {
      painter->tint = sel ? sel->ObjectTint() : Color::white();
      for (int layer = 0; layer <= 2; ++layer)
        for (int i = 0; i < count; ++i)
          if (widgets[i]->paintLayer() == layer)
            widgets[i]->Paint(*painter, layer == 0 ? rect : content,
                              layer == 0 ? alpha : childAlpha);
    }
    Transform* t = go->transform();
    for (size_t i = 0; i < t->childCount(); ++i)
      Visit(t->GetChild(i)->gameObject(), content, childAlpha, false);
  }
};

// The last open panel in drawing order: canvases by sortingOrder, each tree depth first.
void FindTopPanel(GameObject* go, const GameObject*& top) {
  if (!go->activeInHierarchy()) return;
  for (const auto& up : go->components())
    if (auto* pn = dynamic_cast<const Panel*>(up.get()); pn && pn->isActiveAndEnabled()) top = go;
  Transform* t = go->transform();
  for (size_t i = 0; i < t->childCount(); ++i) FindTopPanel(t->GetChild(i)->gameObject(), top);
}

}  // namespace

// Hits blocked by nothing above them, bubbled up to the object that takes the event.
static GameObject* HandlerFor(GameObject* hit) {
  for (GameObject* go = hit; go;
       go = go->transform()->parent() ? go->transform()->parent()->gameObject() : nullptr)
    if (HandlesPointer(*go)) return go;
  return nullptr;
}

static GameObject* TopHit(const UISystem::Impl& m, Vector2 p) {
  for (size_t i = m.hits.size(); i-- > 0;) {
    const auto& h = m.hits[i];
    if (h.rect.Contains(p))
      if (GameObject* go = h.object.get()) return go;
  }
  return nullptr;
}

GameObject* UISystem::HitTest(Vector2 p) const {
  GameObject* hit = TopHit(*impl_, p);
  if (!hit) return nullptr;
  GameObject* h = HandlerFor(hit);
  return h ? h : hit;
}

void UISystem::GUI() {
  BeginFrameIfNeeded();
  Impl& m = *impl_;
  UIContextScope scope(m.context);
  const int W = m.screenWidth, H = m.screenHeight;
  const Rect screen(0, 0, static_cast<float>(W), static_cast<float>(H));
  PaintOverlays(W, H);
  LayOut(W, H, screen);
  DeliverPointers(screen);
  PaintWidgets(W, H, screen);
  Submit(W, H);
  m.frameOpen = false;
}

// Overlays, below everything else.
void UISystem::PaintOverlays(int W, int H) {
  Impl& m = *impl_;
  UIPainter p(m.overlayList.get(), true, static_cast<float>(H));
  for (OverlayTexture* o : m.overlayTextures) {
    if (!Usable(o) || !o->texture) continue;
    const Color c(std::min(1.0f, o->color.r * 2), std::min(1.0f, o->color.g * 2),
                  std::min(1.0f, o->color.b * 2), std::min(1.0f, o->color.a * 2));
    p.Picture(o->ScreenRect(W, H), o->texture.get(), c);
  }
  for (OverlayText* o : m.overlayTexts) {
    if (!Usable(o) || o->text.empty()) continue;
    TextStyle s;
    s.size = static_cast<float>(o->fontSize > 0 ? o->fontSize : OverlayText::kDefaultFontSize);
    s.color = o->color;
    s.anchor = o->anchor;
    s.bold = o->bold;
    s.wrap = false;
    s.outline = o->outline;
    const Vector2 size = UIPainter::MeasureText(o->text, s.size, s.bold);
    const Vector2 at = o->ScreenPoint(W, H);
    const int h = static_cast<int>(o->anchor) % 3, v = static_cast<int>(o->anchor) / 3;
    const float x = h == 0 ? at.x : h == 1 ? at.x - size.x * 0.5f : at.x - size.x;
    const float y = v == 0 ? at.y - size.y : v == 1 ? at.y - size.y * 0.5f : at.y;
    p.Text(Rect(x, y, size.x, size.y), o->text, s);
  }
}

// Canvases by sortingOrder (a canvas inside another belongs to the outer one), laid out, and
// the frame's hit list with them.
void UISystem::LayOut(int W, int H, const Rect& screen) {
  Impl& m = *impl_;
  m.drawOrder.clear();
  for (Canvas* c : m.canvases) {
    if (!Usable(c)) continue;
    Transform* parent = c->transform()->parent();
    if (parent && parent->gameObject()->GetComponentInParent<Canvas>()) continue;
    m.drawOrder.push_back(c);
  }
  // Insertion sort: stable, and no allocation.
  for (size_t i = 1; i < m.drawOrder.size(); ++i)
    for (size_t j = i; j > 0 && m.drawOrder[j - 1]->sortingOrder > m.drawOrder[j]->sortingOrder;
         --j)
      std::swap(m.drawOrder[j - 1], m.drawOrder[j]);

  m.hits.clear();
  m.widgetCount = 0;
  m.frame = world_.time().frameCount;
  m.now = world_.time().unscaledTime;
  m.safeArea = Rect(0, reservedBottom_, static_cast<float>(W),
                    std::max(0.0f, static_cast<float>(H) - reservedTop_ - reservedBottom_));
  // Stacked panels: only the top one is laid out, drawn and pressed.
  m.topPanel = nullptr;
  if (m.panels.size() > 1)
    for (Canvas* c : m.drawOrder) FindTopPanel(c->gameObject(), m.topPanel);
  m.lastTop = m.topPanel;
  if (!m.lastTop)
    for (Panel* pn : m.panels)
      if (pn && pn->isActiveAndEnabled()) m.lastTop = pn->gameObject();
  for (Canvas* c : m.drawOrder) {
    TreeWalk walk{m, nullptr, c->ScaleFor(W, H)};
    walk.Visit(c->gameObject(), screen, 1, true);
  }
}

// Pointer events against this frame's layout, and the widget under the mouse.
void UISystem::DeliverPointers(const Rect& screen) {
  Impl& m = *impl_;
  GameObject* hoverTarget = nullptr;
  for (auto& p : m.pointers) {
    if (!p.active) continue;
    const PointerEvent e{p.id, p.position};
    if (p.down) {
      GameObject* target = HandlerFor(TopHit(m, p.position));
      p.pressed = target;
      if (target && !Dead(*target) && OnScreenBeforePress(*target, m.frame, m.now)) {
        AdjustPress(*target, +1);
        Send(*target, Event::Down, e);
      } else {
        p.pressed = nullptr;
      }
    }
    // The press is the first drag: a click that went down and up within one frame still
    // moves a slider's knob to where it landed.
    GameObject* pressed = p.pressed.get();
    if (pressed && (p.held || p.down) && pressed->activeInHierarchy() && !Dead(*pressed)) {
      const Rect r = RectOf(*pressed, screen);
      for (size_t i = 0; i < pressed->components().size(); ++i)
        if (auto* w = dynamic_cast<Widget*>(pressed->components()[i].get()); w && Usable(w))
          Guarded(*pressed, "drag", [&] { w->PointerDrag(e, r); });
    }
    if (p.up) {
      pressed = p.pressed.get();
      if (pressed) {
        AdjustPress(*pressed, -1);
        Send(*pressed, Event::Up, e);
        if (!p.cancelled && HandlerFor(TopHit(m, p.position)) == pressed && p.pressed.get())
          Send(*pressed, Event::Click, e);
      }
      p.pressed = nullptr;
      p.active = false;
    }
  }
  if (m.mouseHover) hoverTarget = HandlerFor(TopHit(m, Input::mousePosition()));
  if (m.hovered.get() != hoverTarget) {
    if (GameObject* old = m.hovered.get())
      for (const auto& c : old->components())
        if (auto* s = dynamic_cast<Selectable*>(c.get())) s->SetHovered(false);
    m.hovered = hoverTarget;
  }
  if (hoverTarget)
    for (const auto& c : hoverTarget->components())
      if (auto* s = dynamic_cast<Selectable*>(c.get())) s->SetHovered(true);
}

// Paint what the events left.
void UISystem::PaintWidgets(int W, int H, const Rect& screen) {
  Impl& m = *impl_;
  UIPainter p(m.widgetList.get(), true, static_cast<float>(H));
  for (Canvas* c : m.drawOrder) {
    if (!Usable(c)) continue;
    p.scale = c->ScaleFor(W, H);
    TreeWalk walk{m, &p, p.scale};
    walk.Visit(c->gameObject(), screen, 1, true);
  }
  if (cornerText_ && *cornerText_) {
    TextStyle s;
    s.size = 18;
    s.wrap = false;
    s.color = Color(0.85f, 1, 0.7f, 1);
    const Vector2 size = UIPainter::MeasureText(cornerText_, s.size, false);
    // Across the middle, a quarter of the way down: below the banner, the health bars and the
    // mission timer, above the sticks and buttons (this painter's y runs up from the bottom).
    const Rect box(std::floor((float(W) - size.x - 16) * 0.5f), std::floor(float(H) * 0.73f),
                   size.x + 16, size.y + 12);
    p.scale = 1;
    p.RoundedRect(box, Color(0, 0, 0, 0.6f), 4);
    p.Text(Rect(box.x + 8, box.y + 6, size.x, size.y), cornerText_, s);
  }
  PaintNotice(p, W, H);
}

// The three lists to GL, when there is a context to draw in.
void UISystem::Submit(int W, int H) {
  Impl& m = *impl_;
  ImGui::Render();
  ImDrawList* lists[3] = {m.overlayList.get(), m.guiList.get(), m.widgetList.get()};
  ImDrawData data;
  data.Valid = true;
  data.CmdLists = lists;
  data.CmdListsCount = 0;
  for (ImDrawList* l : lists) {
    l->_PopUnusedDrawCmd();
    data.TotalVtxCount += l->VtxBuffer.Size;
    data.TotalIdxCount += l->IdxBuffer.Size;
  }
  data.CmdListsCount = 3;
  data.DisplayPos = ImVec2(0, 0);
  data.DisplaySize = ImVec2(static_cast<float>(W), static_cast<float>(H));
  data.FramebufferScale = ImVec2(1, 1);
  stats_.widgets = m.widgetCount;
  stats_.vertices = data.TotalVtxCount;
  stats_.indices = data.TotalIdxCount;
  stats_.submitted = false;
  if (m.backendReady && drawEnabled_ && gpu::generation() == m.backendGeneration &&
      gpu::generation() != 0) {
    ImGui_ImplOpenGL3_RenderDrawData(&data);
    stats_.submitted = true;
  }
}

void UISystem::PaintNotice(UIPainter& p, int W, int H) {
  if (std::string url; Application::TakeLinkFailure(url)) {
    notice_ = std::move(url);
    noticeLeft_ = kNoticeSeconds;
  }
  if (notice_.empty()) return;
  noticeLeft_ -= world_.time().unscaledDeltaTime;
  if (noticeLeft_ <= 0) {
    notice_.clear();
    return;
  }
  // Above everything, low on the screen where no panel keeps its buttons' labels; it fades out
  // over its last half second.
  p.scale = static_cast<float>(H) / 480.0f;
  const float s = p.scale, alpha = std::min(1.0f, noticeLeft_ * 2);
  TextStyle title;
  title.size = 16 * s;
  title.color = style::kTextDim;
  title.color.a *= alpha;
  title.anchor = TextAnchor::MiddleCenter;
  title.wrap = false;
  TextStyle address = title;
  address.size = 18 * s;
  address.bold = true;
  address.color = style::kText;
  address.color.a *= alpha;
  constexpr const char* kTitle = "No browser opened this link:";
  const Vector2 a = UIPainter::MeasureText(notice_, address.size, true);
  const Vector2 t = UIPainter::MeasureText(kTitle, title.size, false);
  const float w = std::min(static_cast<float>(W) - 24 * s, std::max(a.x, t.x) + 40 * s);
  const float h = t.y + a.y + 24 * s;
  // The painter works from the bottom-left here: the address is the lower line.
  const Rect box((static_cast<float>(W) - w) / 2, 14 * s, w, h);
  Color back = style::kPanelRaised;
  back.a = 0.96f * alpha;
  p.RoundedRect(box, back, 10 * s);
  p.Text(Rect(box.x, box.y + 10 * s, box.width, a.y), notice_, address);
  p.Text(Rect(box.x, box.y + 14 * s + a.y, box.width, t.y), kTitle, title);
}

// ---------------------------------------------------------------------------------------------
// Scripted pointer events.

namespace {
PointerEvent CentreOf(const GameObject& go) {
  const Rect r = RectOf(go, Rect());
  return {-1, r.center()};
}
}  // namespace

bool UISystem::Click(GameObject& go) {
  if (!go.activeInHierarchy() || Dead(go) || !HandlesPointer(go)) return false;
  const PointerEvent e = CentreOf(go);
  Send(go, Event::Down, e);
  Send(go, Event::Up, e);
  Send(go, Event::Click, e);
  return true;
}

bool UISystem::PointerDown(GameObject& go) {
  return Send(go, Event::Down, CentreOf(go));
}
bool UISystem::PointerUp(GameObject& go) {
  return Send(go, Event::Up, CentreOf(go));
}

}  // namespace sw
