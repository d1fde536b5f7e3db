// The object model of the form layer: components that own the components
// created with them as owner, notify-event bindings, and properties that
// tell the backend when their value changes.
#pragma once

#include "vcl/sysutils.h"

#include <functional>
#include <utility>
#include <vector>

namespace vcl {

class TObject {
  public:
    virtual ~TObject() = default;
};

// A member-function binding of the shape void(TObject* Sender).
class TNotifyEvent {
  public:
    TNotifyEvent() = default;
    template <class T>
    TNotifyEvent(T* object, void (T::*method)(TObject*))
        : call_([object, method](TObject* sender) { (object->*method)(sender); }) {}

    explicit operator bool() const { return static_cast<bool>(call_); }
    void operator()(TObject* sender) const {
        if (call_) {
            call_(sender);
        }
    }

  private:
    std::function<void(TObject*)> call_;
};

// What changed, as the backend is told it.
enum class Prop {
    Caption,
    Text,
    Visible,
    Bounds,
    Hint,
    TabOrder,
    Enabled,
    Position,
    Checked,
    Items,
    ItemIndex,
    ReadOnly,
};

class TComponent;

// A value that reports a real change to its owner (and so to the backend).
// Assigning the value it already has changes nothing; force() always tells.
template <class T> class Property {
  public:
    Property(TComponent* owner, Prop id, T initial = T{})
        : value_(std::move(initial)), owner_(owner), id_(id) {}
    Property(const Property&) = delete;

    Property& operator=(const T& value);
    Property& operator=(const Property& other) { return *this = other.value_; }

    operator const T&() const { return value_; }
    const T& get() const { return value_; }

    // Sets the value without telling the backend: for the backend itself
    // (typed text) and for the designed state before a window exists.
    void store(const T& value) { value_ = value; }

    // Sets the value and tells the backend even if it is the same: the
    // backend may show edits the model has not been told of yet.
    void force(T value);

    // The value itself, for overwriting it in place (a secret text wiped
    // before it goes); the backend is not told.
    T& raw() { return value_; }

  private:
    T value_;
    TComponent* owner_;
    Prop id_;
};

class TComponent : public TObject {
  public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override; // destroys owned components, last created first
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    String Name;
    TComponent* const Owner;

    // Owned components in the order of their creation.
    const std::vector<TComponent*>& components() const { return components_; }
    TComponent* FindComponent(const String& name) const;

    // Forwards a property change to the backend, if one is attached.
    virtual void changed(Prop property);

  private:
    std::vector<TComponent*> components_;
};

template <class T> Property<T>& Property<T>::operator=(const T& value) {
    if (!(value_ == value)) {
        value_ = value;
        owner_->changed(id_);
    }
    return *this;
}

template <class T> void Property<T>::force(T value) {
    value_ = std::move(value);
    owner_->changed(id_);
}

// A component made on its owner under its designed name, as a form's
// designer writes it: owned, so freed with the owner.
template <class T> T* create(TComponent* owner, const char* name) {
    T* component = new T(owner);
    component->Name = name;
    return component;
}

} // namespace vcl
