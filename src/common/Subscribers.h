#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tavlo {

// One listener's place among the subscribers of a change, given up when this handle is
// destroyed (or Cancel is called), so that nothing is told after its listener is gone.
// Either side may go first.
class [[nodiscard]] Subscription {
  public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Cancel();
            cancel_ = std::exchange(other.cancel_, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Cancel(); }

    void Cancel() {
        if (const std::function<void()> cancel = std::exchange(cancel_, {})) cancel();
    }

  private:
    std::function<void()> cancel_;
};

// The listeners of one kind of change, told in the order they subscribed. A listener may
// subscribe or cancel while it is told: one that cancels is not told again, one that
// subscribes hears from the next change on.
template <class... Args>
class Subscribers {
  public:
    using Listener = std::function<void(Args...)>;

    Subscribers() = default;
    Subscribers(const Subscribers&) = delete;
    Subscribers& operator=(const Subscribers&) = delete;

    Subscription Add(Listener listener) {
        auto slot = std::make_shared<Slot>(Slot{std::move(listener)});
        slots_->push_back(slot);
        return Subscription([registered = std::weak_ptr<Slots>(slots_), slot] {
            slot->live = false;
            if (const std::shared_ptr<Slots> list = registered.lock()) std::erase(*list, slot);
        });
    }

    void Tell(Args... args) const {
        if (slots_->empty()) return;
        // A copy, so that listeners may subscribe and cancel meanwhile.
        const Slots telling = *slots_;
        for (const std::shared_ptr<Slot>& slot : telling)
            if (slot->live) slot->listener(args...);
    }

  private:
    struct Slot {
        Listener listener;
        bool live = true;
    };
    using Slots = std::vector<std::shared_ptr<Slot>>;

    std::shared_ptr<Slots> slots_ = std::make_shared<Slots>();
};

}  // namespace tavlo
