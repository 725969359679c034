/*
 * Turns shapes, pictures and text into vertices of an ImGui draw list. The drawing methods skip
 * what is transparent, empty or too large, convert to top-left pixels, note the vertex count,
 * append geometry and call ApplyTransform on the new vertices only. Shadow and Card are built from
 * RoundedRect, Picture hands partial round fills to RadialFill, and Text layers several TextRun
 * passes. Drawing order is stacking order, so whatever lies beneath must be appended first.
 */
#include "engine/ui/UIPainter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include <imgui.h>
#include <imgui_internal.h>

#include "engine/render/Texture.h"
#include "engine/ui/Style.h"
#include "engine/ui/UIFonts.h"

namespace sw {

namespace {

ImU32 ToU32(const Color& c) {
  auto ch = [](float v) { return static_cast<ImU32>(std::lround(Clamp01(v) * 255.0f)); };
  return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a));
}

Color WithAlpha(Color c, float a) {
  c.a *= a;
  return c;
}

ImTextureID TextureId(const Texture* t) {
  return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(t ? t->nativeHandle() : 0));
}

// Far past any screen; beyond it float layout runs into infinities that the draw list cannot
// take (a scene may place a widget anywhere a float reaches).
constexpr float kMaxCoordinate = 1e7f;

// Both corners are tested, as a fitting origin plus a huge width can still run out of range. The
// negated comparison also turns NaN away.
bool Drawable(const Rect& r) {
  const float v[4] = {r.x, r.y, r.x + r.width, r.y + r.height};
  for (float f : v)
    if (!(std::fabs(f) <= kMaxCoordinate)) return false;
  return true;
}

bool Drawable(float size) {
  return size <= kMaxCoordinate;  // false for NaN too
}

}  // namespace

// firstVertex must be the buffer size noted before the shape was added; an earlier value would
// transform older shapes a second time.
void UIPainter::ApplyTransform(int firstVertex) {
  if (!transform) return;
  const Matrix4& m = *transform;
  for (int i = firstVertex; i < list_->VtxBuffer.Size; ++i) {
    ImVec2& p = list_->VtxBuffer[i].pos;
    const Vector4 q = m * Vector4(p.x, p.y, 0, 1);
    p = ImVec2(q.x, q.y);
  }
}

void UIPainter::RoundedRect(const Rect& r, const Color& c, float radius) {
  if (c.a <= 0 || r.width <= 0 || r.height <= 0 || !Drawable(r)) return;
  // An unusable radius costs only the round corners, not the shape.
  radius = Drawable(radius) ? radius : 0;
  const Rect t = ToTopLeft(r);
  const int v0 = list_->VtxBuffer.Size;
  list_->AddRectFilled(ImVec2(t.x, t.y), ImVec2(t.xMax(), t.yMax()), ToU32(c), radius);
  ApplyTransform(v0);
}

void UIPainter::Shadow(const Rect& r, float radius, float alpha) {
  // A few stacked, growing translucent shapes read as a soft blur at this size.
  constexpr int kLayers = 4;
  const float spread = style::kShadowSpread * scale;
  // Downward is minus y when the origin is bottom-left and plus y when it is top-left.
  const float drop = style::kShadowOffset * scale * (bottomLeft_ ? -1.0f : 1.0f);
  Rect base = r;
  base.y += drop;
  const Color c = style::kShadow;
  // At scale 1 the layers grow by 6, 4.5, 3 and 1.5. Each has a fifth of the alpha, 0.09 of black
  // at full alpha, and where all four overlap they add up to about 0.31.
  for (int i = kLayers; i >= 1; --i) {
    const float grow = spread * static_cast<float>(i) / kLayers;
    const Rect g(base.x - grow, base.y - grow, base.width + 2 * grow, base.height + 2 * grow);
    RoundedRect(g, WithAlpha(c, alpha / (kLayers + 1)), radius + grow);
  }
}

void UIPainter::Card(const Rect& r, const Color& c, float radius, float alpha, bool raised) {
  // The shadow goes first to lie under the surface, and takes the card's own alpha so a
  // translucent card casts a fainter one.
  if (raised) Shadow(r, radius, alpha * c.a);
  RoundedRect(r, WithAlpha(c, alpha), radius);
  // A hairline of light along the top edge gives the surface some depth.
  if (raised && r.height > 4 * scale) {
    const float edge = std::max(1.0f, scale);
    // The line is inset by half the radius at each side to stay nearer the straight part of the
    // edge; a card narrower than the radius gets none, as RoundedRect drops empty widths.
    const Rect top = bottomLeft_
                         ? Rect(r.x + radius * 0.5f, r.yMax() - edge, r.width - radius, edge)
                         : Rect(r.x + radius * 0.5f, r.y, r.width - radius, edge);
    RoundedRect(top, WithAlpha(Color(1, 1, 1, 0.16f), alpha * c.a), 0);
  }
}

void UIPainter::Circle(Vector2 centre, float radius, const Color& c) {
  if (c.a <= 0 || radius <= 0 || !Drawable(radius) ||
      !Drawable(Rect(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius)))
    return;
  const float y = bottomLeft_ ? screenHeight_ - centre.y : centre.y;
  const int v0 = list_->VtxBuffer.Size;
  list_->AddCircleFilled(ImVec2(centre.x, y), radius, ToU32(c), 0);
  ApplyTransform(v0);
}

void UIPainter::Picture(const Rect& r, const Texture* texture, const Color& color, float radius,
                        const FillSpec* fill) {
  if (color.a <= 0 || r.width <= 0 || r.height <= 0 || !Drawable(r)) return;
  radius = Drawable(radius) ? radius : 0;
  const Rect t = ToTopLeft(r);
  const float amount = fill ? Clamp01(fill->amount) : 1.0f;
  if (amount <= 0) return;
  if (fill && amount < 1 && fill->method == FillMethod::Radial360) {
    RadialFill(t, texture, color, *fill);
    return;
  }
  // The visible part of a linear fill, in top-left pixels and in uv.
  ImVec2 a(t.x, t.y), b(t.xMax(), t.yMax()), uva(0, 0), uvb(1, 1);
  // The uv range shrinks with the rectangle, so the picture is uncovered rather than squeezed: 200
  // wide at 0.25 from the right draws the last 50 pixels with u from 0.75 to 1.
  if (fill && amount < 1) {
    if (fill->method == FillMethod::Horizontal) {
      const float w = t.width * amount;
      if (fill->origin == 1) {
        a.x = b.x - w;
        uva.x = 1 - amount;
      } else {
        b.x = a.x + w;
        uvb.x = amount;
      }
    } else {  // Vertical: origin 0 grows up from the bottom edge
      const float h = t.height * amount;
      if (fill->origin == 1) {
        b.y = a.y + h;
        uvb.y = amount;
      } else {
        a.y = b.y - h;
        uva.y = 1 - amount;
      }
    }
  }
  const int v0 = list_->VtxBuffer.Size;
  // Rounding the shortened rectangle itself would put round corners on the cut edge.
  const bool clipped =
      radius > 0 && (a.x != t.x || a.y != t.y || b.x != t.xMax() || b.y != t.yMax());
  if (clipped) {
    // Keep the rounded outline of the whole shape and cut it to the filled part.
    list_->PushClipRect(a, b, true);
    a = ImVec2(t.x, t.y);
    b = ImVec2(t.xMax(), t.yMax());
    uva = ImVec2(0, 0);
    uvb = ImVec2(1, 1);
  }
  if (texture) {
    if (radius > 0)
      list_->AddImageRounded(TextureId(texture), a, b, uva, uvb, ToU32(color), radius);
    else
      list_->AddImage(TextureId(texture), a, b, uva, uvb, ToU32(color));
  } else {
    list_->AddRectFilled(a, b, ToU32(color), radius);
  }
  if (clipped) list_->PopClipRect();
  ApplyTransform(v0);
}

void UIPainter::RadialFill(const Rect& t, const Texture* texture, const Color& color,
                           const FillSpec& f) {
  // Work on the square [-1, 1]^2 (y down) mapped onto the rectangle: any wedge from the centre
  // then covers exactly its share of the area, and the boundary is straight between corners.
  static constexpr float kStart[4] = {90, 0, 270, 180};  // bottom, right, top, left [deg, y down]
  const float sweep = 360.0f * Clamp01(f.amount);
  const float dir = f.clockwise ? 1.0f : -1.0f;
  const float start = kStart[std::clamp(f.origin, 0, 3)];
  // Dividing by the larger component pushes the point out to the square's edge: 45 degrees goes
  // from (0.71, 0.71) to (1, 1). Sine and cosine are never both 0, so m isn't either.
  auto onSquare = [](float deg) {
    const float a = deg * kDeg2Rad;
    const float x = std::cos(a), y = std::sin(a);
    const float m = std::max(std::fabs(x), std::fabs(y));
    return ImVec2(x / m, y / m);
  };
  // Points: the start, every corner passed, the end.
  ImVec2 pts[8];
  int n = 0;
  pts[n++] = onSquare(start);
  // Corners lie at 45 degrees plus multiples of 90, and this is the first one past the start. From
  // 90 clockwise with amount 0.75 the loop adds 135, 225 and 315, then the end at 360 follows.
  const float firstCorner = f.clockwise ? std::floor((start - 45) / 90 + 1) * 90 + 45
                                        : std::ceil((start - 45) / 90 - 1) * 90 + 45;
  for (float c = firstCorner; std::fabs(c - start) < sweep && n < 7; c += 90 * dir)
    pts[n++] = onSquare(c);
  pts[n++] = onSquare(start + sweep * dir);

  const ImVec2 centre(t.x + t.width * 0.5f, t.y + t.height * 0.5f);
  auto toScreen = [&](ImVec2 p) {
    return ImVec2(centre.x + p.x * t.width * 0.5f, centre.y + p.y * t.height * 0.5f);
  };
  // Untextured vertices sample the atlas's white pixel, so just their colour shows.
  const ImVec2 white = list_->_Data->TexUvWhitePixel;
  auto uvOf = [&](ImVec2 p) {
    return texture ? ImVec2(p.x * 0.5f + 0.5f, p.y * 0.5f + 0.5f) : white;
  };

  if (texture) list_->PushTextureID(TextureId(texture));
  const int v0 = list_->VtxBuffer.Size;
  const ImU32 col = ToU32(color);
  // The fan is open, so n rim points make n - 1 triangles; the reserved counts must match what is
  // written below.
  const int tris = n - 1;
  list_->PrimReserve(tris * 3, n + 1);
  // Read after PrimReserve, which may restart the index count, and before PrimWriteVtx, which
  // advances it.
  const ImDrawIdx base = static_cast<ImDrawIdx>(list_->_VtxCurrentIdx);
  list_->PrimWriteVtx(centre, uvOf(ImVec2(0, 0)), col);
  for (int i = 0; i < n; ++i) list_->PrimWriteVtx(toScreen(pts[i]), uvOf(pts[i]), col);
  for (int i = 0; i < tris; ++i) {
    list_->PrimWriteIdx(base);
    list_->PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + i));
    list_->PrimWriteIdx(static_cast<ImDrawIdx>(base + 2 + i));
  }
  if (texture) list_->PopTextureID();
  ApplyTransform(v0);
}

Vector2 UIPainter::MeasureText(std::string_view text, float size, bool bold) {
  ImFont* font = uifonts::Pick(size, bold);
  const ImVec2 s = font->CalcTextSizeA(size, FLT_MAX, 0, text.data(), text.data() + text.size());
  return {s.x, s.y};
}

void UIPainter::TextRun(const Rect& t, std::string_view text, const TextStyle& s, Vector2 offset,
                        const Color& c) {
  ImFont* font = uifonts::Pick(s.size, s.bold);
  const float scaleToFont = s.size / font->FontSize;
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  // Kept at 1 or more, because 0 stands for no wrapping.
  const float wrapWidth = s.wrap ? std::max(1.0f, t.width) : 0;
  const float lineHeight = s.size;
  // Anchors count through rows of three: 5 gives column 2 and row 1, right-aligned at middle
  // height.
  const int hAlign = static_cast<int>(s.anchor) % 3;
  const int vAlign = static_cast<int>(s.anchor) / 3;

  // Walks the lines (explicit breaks, then word wrap) calling fn(lineBegin, lineEnd).
  auto forLines = [&](auto&& fn) {
    const char* p = begin;
    // p may equal end, so text ending in a break still gets an empty last line.
    while (p <= end) {
      const char* paraEnd = p;
      while (paraEnd < end && *paraEnd != '\n') ++paraEnd;
      const char* q = p;
      // The body runs at least once, which gives an empty paragraph its line.
      do {
        const char* lineEnd = paraEnd;
        if (wrapWidth > 0 && q < paraEnd) {
          lineEnd = font->CalcWordWrapPositionA(scaleToFont, q, paraEnd, wrapWidth);
          if (lineEnd == q) ++lineEnd;  // a word wider than the box still advances
        }
        fn(q, lineEnd);
        q = lineEnd;
        while (q < paraEnd && (*q == ' ' || *q == '\t')) ++q;
      } while (q < paraEnd);
      if (paraEnd >= end) break;
      p = paraEnd + 1;
    }
  };

  int lines = 0;
  // A counting pass comes first because middle and bottom alignment need the block's height before
  // the first line is placed.
  forLines([&](const char*, const char*) { ++lines; });
  const float blockHeight = lines * lineHeight;
  float y = t.y;
  if (vAlign == 1)
    y = t.y + (t.height - blockHeight) * 0.5f;
  else if (vAlign == 2)
    y = t.yMax() - blockHeight;

  const ImU32 col = ToU32(c);
  const int v0 = list_->VtxBuffer.Size;
  forLines([&](const char* a, const char* b) {
    float x = t.x;
    if (hAlign != 0) {
      const float w = font->CalcTextSizeA(s.size, FLT_MAX, 0, a, b).x;
      x = hAlign == 1 ? t.x + (t.width - w) * 0.5f : t.xMax() - w;
    }
    if (b > a)
      list_->AddText(font, s.size, ImVec2(std::round(x + offset.x), std::round(y + offset.y)), col,
                     a, b);
    y += lineHeight;
  });
  ApplyTransform(v0);
}

void UIPainter::Text(const Rect& r, std::string_view text, const TextStyle& s) {
  if (text.empty() || s.color.a <= 0 || s.size <= 0 || !Drawable(s.size) || !Drawable(r)) return;
  const Rect t = ToTopLeft(r);
  if (s.shadow) {
    const float d = std::max(1.0f, s.size * 0.06f);
    TextRun(t, text, s, {d * 0.5f, d}, WithAlpha(style::kShadow, s.color.a));
  }
  if (s.outline) {
    const float w = std::max(1.0f, s.size * 0.06f);
    // The diagonals use 0.7, about 1 / sqrt 2, so all eight copies lie about equally far out.
    static constexpr float kDirs[8][2] = {{-1, 0},       {1, 0},         {0, -1},
                                          {0, 1},        {-0.7f, -0.7f}, {0.7f, -0.7f},
                                          {-0.7f, 0.7f}, {0.7f, 0.7f}};
    const Color oc = WithAlpha(s.outlineColor, s.color.a);
    for (const auto& d : kDirs) TextRun(t, text, s, {d[0] * w, d[1] * w}, oc);
  }
  TextRun(t, text, s, {0, 0}, s.color);
}

}  // namespace sw
