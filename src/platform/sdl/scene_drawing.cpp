/*
 * Turns the active objects of a scene into one draw list. A single walk of the tree collects world
 * items and sets canvases aside without entering them. World items are sorted and emitted first,
 * then each canvas is walked by its own interface pass, so the interface lies over the world.
 * Positions arrive with y up and are flipped to the list's y down on the way.
 */
#include "platform/sdl/scene_drawing.h"

#include <algorithm>
#include <cmath>

#include "platform/animator.h"
#include "platform/application.h"
#include "platform/button.h"
#include "platform/camera.h"
#include "platform/canvas.h"
#include "platform/control_colors.h"
#include "platform/image.h"
#include "platform/input_field.h"
#include "platform/interface_text.h"
#include "platform/line_strip.h"
#include "platform/rect_transform.h"
#include "platform/sdl/palette.h"
#include "platform/selectable.h"
#include "platform/sprite.h"
#include "platform/toggle.h"
#include "platform/world_text.h"

namespace Platform::Sdl {
namespace {

// The clamp keeps the cast from wrapping: 1.2 would give 306, which is 50 as a byte. 0.5 rounds to
// 128.
uint8_t Byte(float v) {
  return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}
Rgba ToRgba(Color c, float alpha = 1) {
  return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a * alpha)};
}
// Channels are cut, not rounded: 51 darkened by 0.18 is 41.82 and becomes 41. Alpha is kept.
Rgba Darker(Rgba c, float amount) {
  auto d = [amount](uint8_t v) { return uint8_t(v * (1 - amount)); };
  return {d(c.R), d(c.G), d(c.B), c.A};
}
TextAlign ToAlign(TextAlignment a) {
  return a == TextAlignment::Left    ? TextAlign::Left
         : a == TextAlignment::Right ? TextAlign::Right
                                     : TextAlign::Centre;
}
int PixelSizeFor(float lineHeight) {
  return std::max(1, int(std::lround(lineHeight / kLineHeightPerPixelSize)));
}
// Fast at first, then slowing: half way through, the result is already 0.875.
float EaseOut(float t) {
  return 1 - std::pow(1 - std::clamp(t, 0.0f, 1.0f), 3.0f);
}

// ---------------------------------------------------------------------------------------
// World

struct WorldItem {
  int Order = 0;
  size_t Sequence = 0;  // tree order: equal sorting orders draw in it
  DrawCommand Command;
};

// Gathers commands from any number of Visit calls, then hands them over in one Emit. It keeps a
// reference to the camera, which must outlive the pass.
class WorldPass {
 public:
  // The orthographic size is half the visible height: 1000 pixels at size 5 give 100 pixels per
  // unit. The lower bound avoids a division by zero.
  WorldPass(const Camera& camera, ScreenSize screen)
      : _camera(camera),
        _height(float(screen.height)),
        _pixelsPerUnit(screen.height / std::max(1e-6f, 2 * camera.OrthographicSize())) {}

  void Visit(const SceneObject& object) {
    for (const auto& component : object.Components()) {
      if (auto* s = dynamic_cast<const Sprite*>(component.get())) AddSprite(object, *s);
      if (auto* t = dynamic_cast<const WorldText*>(component.get())) AddText(object, *t);
      if (auto* l = dynamic_cast<const LineStrip*>(component.get())) AddLine(*l);
    }
  }

  void Emit(DrawList& list) {
    // Sort references, not the commands: cheaper, and the items stay where they are.
    std::vector<WorldItem*> order;
    order.reserve(_items.size());
    for (WorldItem& item : _items) order.push_back(&item);
    // Sequence numbers are unique, so no two items compare equal and an unstable sort still gives
    // one fixed order.
    std::sort(order.begin(), order.end(), [](const WorldItem* a, const WorldItem* b) {
      return a->Order != b->Order ? a->Order < b->Order : a->Sequence < b->Sequence;
    });
    // The commands are moved out, so a second Emit would add emptied ones.
    for (WorldItem* item : order) list.Commands.push_back(std::move(item->Command));
  }

 private:
  PointF ToScreen(Vector3 world) const {
    const Vector3 p = _camera.WorldToScreenPoint(world);
    // On a screen 800 high, a point 200 above the bottom is at 600 from the top.
    return {p.x, _height - p.y};
  }
  void Push(int order, DrawCommand command) {
    WorldItem& item = _items.emplace_back();
    item.Order = order;
    item.Sequence = _items.size();
    item.Command = std::move(command);
  }

  void AddSprite(const SceneObject& object, const Sprite& sprite) {
    const Vector3 scale = object.LossyScale();
    // A negative scale mirrors an object; its size must stay positive all the same.
    const float w = std::fabs(sprite.Size().x * scale.x) * _pixelsPerUnit;
    const float h = std::fabs(sprite.Size().y * scale.y) * _pixelsPerUnit;
    if (w < 0.01f || h < 0.01f) return;
    const PointF c = ToScreen(object.Position());
    const Rgba color = ToRgba(sprite.GetColor());
    if (sprite.GetPicture()) {
      Push(sprite.SortingOrder(),
           DrawPicture{sprite.GetPicture(), {c.X - w / 2, c.Y - h / 2, w, h}, color, 0});
    } else if (sprite.GetShape() == Sprite::Shape::Circle) {
      // The disc takes the shorter side as its diameter, so uneven scaling shrinks it and never
      // makes an ellipse.
      Push(sprite.SortingOrder(), FillDisc{c, std::min(w, h) / 2, color});
    } else {
      // Softly rounded corners: the flat look of the boxes and backdrops.
      const float radius = std::min(std::min(w, h) * 0.12f, 14.0f);
      // A 50 by 80 box gets a radius of 6; from about 117 pixels on the shorter side, the radius
      // stays at 14.
      Push(sprite.SortingOrder(), FillRect{{c.X - w / 2, c.Y - h / 2, w, h}, radius, color});
    }
  }

  void AddText(const SceneObject& object, const WorldText& text) {
    if (text.Text().empty()) return;
    const float line = text.CharacterSize() * std::fabs(object.LossyScale().y) * _pixelsPerUnit;
    if (line < 1) return;
    const PointF c = ToScreen(object.Position());
    constexpr float kWide = 10000;  // world texts do not wrap
    const TextAlign align = ToAlign(text.Alignment());
    // The box is placed so that its aligned edge or middle falls on the object's position. Centred
    // at X 300, it runs from -4700 to 5300.
    const float x = align == TextAlign::Left    ? c.X
                    : align == TextAlign::Right ? c.X - kWide
                                                : c.X - kWide / 2;
    // The box is two lines high around the position, and the text is centred in it vertically.
    Push(text.SortingOrder(), DrawText{text.Text(),
                                       {PixelSizeFor(line), false, 0, align},
                                       {x, c.Y - line, kWide, 2 * line},
                                       ToRgba(text.GetColor())});
  }

  void AddLine(const LineStrip& line) {
    if (line.PositionCount() < 2) return;
    std::vector<Vector3> points;
    points.reserve(static_cast<size_t>(line.PositionCount()));
    for (int i = 0; i < line.PositionCount(); ++i) points.push_back(line.WorldPosition(i));
    const Rgba color =
        line.GetMaterial() ? ToRgba(line.GetMaterial()->Now()) : Palette::NeutralLine;
    const float widths = line.WidthScale() * _pixelsPerUnit;
    const float w0 = line.StartWidth() * widths, w1 = line.EndWidth() * widths;
    const size_t segments = points.size() - 1;
    for (size_t i = 0; i < segments; ++i) {
      // A segment without length shows nothing: every dot's cleared drag line has all its
      // positions at one point, and a round-capped stroke there would leave a blob.
      if (points[i] == points[i + 1]) continue;
      // The width changes by index, not by length: from 10 to 4 over three segments it goes 10, 8,
      // 6, 4. Neighbours share the width at their joint.
      const float a = float(i) / segments, b = float(i + 1) / segments;
      Push(line.SortingOrder(), StrokeLine{ToScreen(points[i]), ToScreen(points[i + 1]),
                                           w0 + (w1 - w0) * a, w0 + (w1 - w0) * b, color});
    }
  }

  const Camera& _camera;
  float _height, _pixelsPerUnit;
  std::vector<WorldItem> _items;
};

// Parents come before their children, which sets the tree order used for ties. An inactive or
// destroyed object hides its whole subtree, and a `visit` returning false also stops the descent.
void VisitActive(const SceneObject& object, const std::function<bool(const SceneObject&)>& visit) {
  if (object.IsDestroyed() || !object.ActiveSelf()) return;
  if (!visit(object)) return;
  for (const auto& child : object.Children()) VisitActive(*child, visit);
}

// ---------------------------------------------------------------------------------------
// Interface

// A scale about a centre and an opacity, applied to an element and everything below it.
struct Effect {
  float Scale = 1, CentreX = 0, CentreY = 0, Alpha = 1;
};

// Walks one canvas depth first and adds commands as it goes, so children cover their parents. The
// effects in force form a stack: an element pushes its own, and they hold for its subtree.
class InterfacePass {
 public:
  InterfacePass(ScreenSize screen, float scaleFactor, double time, DrawList& list)
      : _screen(screen), _scaleFactor(scaleFactor), _time(time), _list(list) {}

  void Element(const SceneObject& object) {
    // The depth on entry is restored at the end, so an element's effects never reach its siblings.
    const size_t effects = _effects.size();
    const auto* rt = object.Find<RectTransform>();
    std::optional<RectF> rect;
    if (rt != nullptr) {
      // The rectangle's y is its lower edge, measured from the bottom: on a screen 800 high, y 100
      // and height 50 put its top at 650.
      if (auto r = rt->ScreenRect(_screen.width, _screen.height))
        rect = RectF{r->x, _screen.height - r->y - r->height, r->width, r->height};
    }
    bool visible = true;
    // A panel showing or hiding: its own backdrop fades, while everything on it keeps its full
    // opacity and only grows or shrinks, so that the scene below never shows through its card.
    std::optional<PanelTween> tween;
    // An element without a rectangle draws nothing itself, but its children are still visited.
    if (rect) visible = PushEffects(object, *rect, tween);
    const float ownAlpha = tween ? tween->backdropAlpha : 1;
    if (visible && rect && Alpha() * ownAlpha > 0.003f)
      DrawComponents(object, *rt, *rect, ownAlpha);
    // Pushed only after the element's own components are drawn: the backdrop keeps its size while
    // the children scale.
    if (tween) _effects.push_back(tween->children);
    if (visible)
      for (const auto& child : object.Children())
        if (!child->IsDestroyed() && child->ActiveSelf()) Element(*child);
    _effects.resize(effects);
  }

 private:
  float Alpha() const {
    float a = 1;
    for (const Effect& e : _effects) a *= e.Alpha;
    return a;
  }
  float Scale() const {
    float s = 1;
    for (const Effect& e : _effects) s *= e.Scale;
    return s;
  }
  RectF Apply(RectF r) const {
    // Centres are in unscaled layout pixels, so the innermost effect must go first. With X 50,
    // scale 0.96 about 100 gives 52, then an outer 0.8 about 500 gives 141.6.
    for (auto it = _effects.rbegin(); it != _effects.rend(); ++it) {
      r = {it->CentreX + (r.X - it->CentreX) * it->Scale,
           it->CentreY + (r.Y - it->CentreY) * it->Scale, r.W * it->Scale, r.H * it->Scale};
    }
    return r;
  }

  struct PanelTween {
    float backdropAlpha = 1;
    Effect children;
  };

  // False when the element is hidden altogether (a panel whose hiding has ended).
  bool PushEffects(const SceneObject& object, const RectF& rect, std::optional<PanelTween>& tween) {
    const float cx = rect.X + rect.W / 2, cy = rect.Y + rect.H / 2;
    if (const auto* animator = object.Find<Animator>();
        animator && animator->HasParameter("IsShown")) {
      const auto& playing = animator->Current();
      if (playing && playing->parameter == "IsShown") {
        const float e = EaseOut(playing->progress);
        // Half way through hiding, the eased value is 0.875 and `shown` is 0.125: the backdrop has
        // an eighth of its opacity and the children a scale of 0.65.
        const float shown = playing->value ? e : 1 - e;  // 0 gone, 1 fully shown
        tween = PanelTween{shown, {0.6f + 0.4f * shown, cx, cy, 1}};
        if (shown < 0.02f) return false;
      } else if (!animator->GetBool("IsShown")) {
        return false;
      }
    }
    if (const auto* control = object.Find<Selectable>()) {
      // Being disabled wins over being pressed. Either effect is pushed before the components are
      // drawn, so it applies to the control itself and to its children.
      if (!control->Interactable())
        _effects.push_back({1, cx, cy, 0.45f});
      else if (control->Pressed())
        _effects.push_back({0.96f, cx, cy, 1});
    }
    return true;
  }

  void DrawComponents(const SceneObject& object, const RectTransform& rt, const RectF& layout,
                      float ownAlpha) {
    // `r` is where things appear; `layout` stays free of tweens, for sizes that must not change
    // from frame to frame.
    const RectF r = Apply(layout);
    const float alpha = Alpha() * ownAlpha, unit = _scaleFactor * Scale();
    const auto* control = object.Find<Selectable>();
    const bool pressed = control && control->Pressed() && control->Interactable();
    for (const auto& component : object.Components()) {
      if (auto* image = dynamic_cast<const Image*>(component.get())) {
        Rgba color = ToRgba(image->GetColor(), alpha);
        if (pressed && dynamic_cast<const Button*>(control)) color = Darker(color, 0.18f);
        const float rotation =
            -rt.RotationZ();  // counter-clockwise in the platform, clockwise on screen
        if (image->GetPicture())
          _list.Add(DrawPicture{image->GetPicture(), r, color, rotation});
        else
          _list.Add(FillRect{r, rotation == 0 ? image->CornerRadius() * unit : 0, color, rotation});
      } else if (auto* text = dynamic_cast<const InterfaceText*>(component.get())) {
        // The size leaves out the tween's scale, which travels in the command instead, so that a
        // growing panel reuses one rendered text.
        const int size = PixelSizeFor(text->FontSize() * _scaleFactor);
        const bool bold = text->FontSize() >= kBoldLineHeight;
        const int smallest =
            text->MinFontSize() > 0 ? PixelSizeFor(text->MinFontSize() * _scaleFactor) : 0;
        // The wrap width also comes from the layout, so lines do not break anew during a tween.
        // The minimum is capped at the size itself.
        _list.Add(DrawText{text->Text(),
                           {size, bold, int(layout.W), ToAlign(text->Alignment())},
                           r,
                           ToRgba(text->GetColor(), alpha),
                           Scale(),
                           false,
                           std::min(smallest, size)});
      } else if (auto* toggle = dynamic_cast<const Toggle*>(component.get())) {
        DrawSwitch(toggle->IsOn(), r, alpha);
      } else if (auto* field = dynamic_cast<const InputField*>(component.get())) {
        DrawField(*field, r, layout, alpha, unit);
      }
    }
    // Added after the element's own components, so the frame lies over them.
    if (control && control->KeyFocused() && control->Interactable()) DrawFocusFrame(r, alpha, unit);
  }

  // The keyboard focus: a frame just outside the control, over whatever is around it.
  void DrawFocusFrame(const RectF& r, float alpha, float unit) {
    const float gap = std::max(2.0f, 4 * unit), w = std::max(2.0f, 3 * unit);
    const float x0 = r.X - gap, y0 = r.Y - gap, x1 = r.X + r.W + gap, y1 = r.Y + r.H + gap;
    // WithAlpha replaces the colour's own alpha with the opacity of the element.
    const Rgba color = ToRgba(Controls().focus.Now()).WithAlpha(Byte(alpha));
    _list.Add(StrokeLine{{x0, y0}, {x1, y0}, w, w, color});
    _list.Add(StrokeLine{{x1, y0}, {x1, y1}, w, w, color});
    _list.Add(StrokeLine{{x1, y1}, {x0, y1}, w, w, color});
    _list.Add(StrokeLine{{x0, y1}, {x0, y0}, w, w, color});
  }

  void DrawSwitch(bool on, const RectF& r, float alpha) {
    // The track is 1.75 times as wide as high and fits inside `r`. An area of 100 by 40 gives 70
    // by 40, centred with 15 left on each side.
    const float h = std::min(r.H, r.W / 1.75f), w = h * 1.75f;
    const RectF track{r.X + (r.W - w) / 2, r.Y + (r.H - h) / 2, w, h};
    const Rgba trackColor = ToRgba(on ? Controls().accent.Now() : Controls().fieldEdge.Now());
    _list.Add(FillRect{track, h / 2, trackColor.WithAlpha(Byte(alpha))});
    const float knob = h * 0.4f;
    // On a 70 by 40 track the knob's centre is 50 from the left when on and 20 when off; its
    // radius of 16 leaves a margin of 4.
    const PointF centre{on ? track.X + w - h / 2 : track.X + h / 2, track.Y + h / 2};
    _list.Add(FillDisc{{centre.X, centre.Y + h * 0.04f}, knob, Palette::Shadow});
    _list.Add(FillDisc{centre, knob, ToRgba(Controls().knob.Now()).WithAlpha(Byte(alpha))});
  }

  void DrawField(const InputField& field, const RectF& r, const RectF& layout, float alpha,
                 float unit) {
    const float radius = std::min(10 * unit, r.H / 2), border = std::max(1.0f, 2 * unit);
    const Rgba edge =
        ToRgba(field.IsFocused() ? Controls().accent.Now() : Controls().fieldEdge.Now());
    _list.Add(FillRect{r, radius, edge.WithAlpha(Byte(alpha))});
    // The edge is what this smaller fill leaves uncovered. Its radius is reduced by the border so
    // that both curves share their centres.
    _list.Add(FillRect{{r.X + border, r.Y + border, r.W - 2 * border, r.H - 2 * border},
                       radius - border,
                       ToRgba(Controls().field.Now()).WithAlpha(Byte(alpha))});
    const std::string shown = field.DisplayText();
    // A focused empty field shows only its caret, not the placeholder.
    const bool placeholder = shown.empty() && !field.IsFocused();
    const float pad = 12 * unit;
    // The caret shows during the first 0.6 of each whole unit of `time`, then blinks off.
    const bool caret = field.IsFocused() && std::fmod(_time, 1.0) < 0.6;
    const Rgba ink = ToRgba(placeholder ? Controls().placeholder.Now() : Controls().fieldInk.Now())
                         .WithAlpha(Byte(alpha));
    _list.Add(DrawText{placeholder ? field.Placeholder() : shown,
                       {PixelSizeFor(layout.H * 0.5f), false, 0, TextAlign::Left},
                       {r.X + pad, r.Y, r.W - 2 * pad, r.H},
                       ink,
                       Scale(),
                       caret});
  }

  ScreenSize _screen;
  float _scaleFactor;
  double _time;
  DrawList& _list;
  std::vector<Effect> _effects;
};

}  // namespace

DrawList DrawScene(const Scene& scene, ScreenSize screen, double time) {
  DrawList list;
  list.Clear = Palette::Background;
  // Without a camera the world is left out, but canvases are still drawn over the default
  // background.
  const Camera* camera = scene.App().MainCamera();
  if (camera != nullptr) {
    list.Clear = ToRgba(camera->BackgroundColor());
    list.Clear.A = 255;
  }

  struct CanvasRoot {
    const Canvas* CanvasComponent;
    const SceneObject* Object;
    size_t Sequence;
  };
  std::vector<CanvasRoot> canvases;
  std::optional<WorldPass> world;
  if (camera != nullptr) world.emplace(*camera, screen);
  for (const auto& root : scene.Roots()) {
    VisitActive(*root, [&](const SceneObject& object) {
      if (const auto* canvas = object.Find<Canvas>()) {
        // Because the walk stops here, a canvas nested below another is not collected on its own;
        // it is drawn as part of the outer one.
        canvases.push_back({canvas, &object, canvases.size()});
        return false;  // its subtree is interface, drawn below
      }
      if (world) world->Visit(object);
      return true;
    });
  }
  if (world) world->Emit(list);

  // Canvases of equal order keep their tree order, the later ones on top.
  std::stable_sort(canvases.begin(), canvases.end(), [](const CanvasRoot& a, const CanvasRoot& b) {
    return a.CanvasComponent->SortingOrder() < b.CanvasComponent->SortingOrder();
  });
  for (const CanvasRoot& c : canvases) {
    // Each canvas gets a fresh pass because it has its own scale factor and starts with no
    // effects.
    InterfacePass pass(screen, c.CanvasComponent->ScaleFactor(screen.width, screen.height), time,
                       list);
    // The canvas object's own components are not drawn, only its active children.
    for (const auto& child : c.Object->Children())
      if (!child->IsDestroyed() && child->ActiveSelf()) pass.Element(*child);
  }
  return list;
}

}  // namespace Platform::Sdl
