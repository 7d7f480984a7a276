#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/input/Key.h"

// What the event system tells interface components, and the interfaces they implement to
// hear it. A pointer event goes to the topmost raycast target under the pointer, or to the
// nearest object above it that has a handler for it (a label on a button passes its click
// to the button). Only enabled components on active objects are told.
namespace engine {
class GameObject;
}

namespace engine::ui {

struct PointerEventData {
    Vec2 position;                                // screen pixels, bottom-left origin
    Vec2 pressPosition;                           // where the press began
    Vec2 delta;                                   // movement since the last event
    GameObject* pointerCurrentRaycast = nullptr;  // topmost target under the pointer now
    GameObject* pointerPress = nullptr;           // the object that took the press
    GameObject* pointerDrag = nullptr;            // the object that handles a drag of this press
    bool dragging = false;
    bool eligibleForClick = false;
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
// Down and up on the same object, without a drag in between.
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
// A press landed on something that may be dragged (sent at once, before any movement).
class IInitializePotentialDragHandler {
  public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
// Sent to the dragged object wherever the pointer is released.
class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
// Sent to the object under the pointer when a drag ends there.
class IDropHandler {
  public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& e) = 0;
};
// The selected object (one at a time) is told when it is selected and deselected.
class ISelectHandler {
  public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;
};
// Keys and typed text go to the selected object.
class IKeyboardHandler {
  public:
    virtual ~IKeyboardHandler() = default;
    virtual void OnKeyDown(input::Key key, bool repeat) = 0;
    virtual void OnTextInput(const std::string& text) = 0;
};

}  // namespace engine::ui
