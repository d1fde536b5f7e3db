/*
 * Keeps the ownership tree of components and passes property changes to the attached backend. A
 * component enters its owner's list when constructed and leaves it when destroyed, so either side
 * may be deleted first.
 */
#include "vcl/classes.h"

#include "vcl/backend.h"

#include <algorithm>

namespace vcl {

TComponent::TComponent(TComponent* owner) : Owner(owner) {
    if (Owner) {
        Owner->components_.push_back(this);
    }
}

TComponent::~TComponent() {
    while (!components_.empty()) {
        TComponent* last = components_.back();
        // Taken off the list before the delete, since the child's own destructor also edits this
        // list.
        components_.pop_back();
        delete last;
    }
    // Also reached when a derived constructor threw: leave no dangling entry.
    if (Owner) {
        auto& siblings = Owner->components_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

TComponent* TComponent::FindComponent(const String& name) const {
    // Searches direct children only; of two with the same name, the one created first is found.
    for (TComponent* component : components_) {
        if (component->Name == name) {
            return component;
        }
    }
    return nullptr;
}

void TComponent::changed(Prop property) {
    if (Backend* attached = backend()) {
        attached->changed(*this, property);
    }
}

namespace {
Backend* attachedBackend = nullptr;
}

void setBackend(Backend* backend) {
    attachedBackend = backend;
}
Backend* backend() {
    return attachedBackend;
}

} // namespace vcl
