#pragma once
// Routines: C++20 coroutines owned by a component, written the way the behaviour reads:
//
//   Routine Axe::Move() {
//       for (;;) {
//           co_await WaitSeconds(times);
//           ...
//       }
//   }
//   startRoutine(*this, Move());
//
// Inside a routine, co_await takes:
//   WaitSeconds(s)      s seconds of game time (a time scale of 0 holds it)
//   NextFrame()         the next frame
//   WaitUntil(pred)     until pred() holds, tested once per frame
//   another Routine     runs it at once as part of this one and continues when it ends; what it
//                       throws is thrown here
//   a RoutineHandle     until that routine has ended or been stopped
//   an operation        any object with `bool done() const` (by reference, or as a shared_ptr
//                       that the routine keeps alive), tested once per frame
// A suspended routine resumes at the earliest in the next frame's routine pass; a condition that
// already holds when awaited does not suspend at all.
#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

struct RoutineState;

// The waits a routine can suspend on. Each one registers with the routine's state; the Routines
// service resumes the routine when the wait is over.
class WaitSeconds;
class NextFrame;
class WaitUntil;

template <class T>
concept Operation = requires(const T& t) {
    { t.done() } -> std::convertible_to<bool>;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

    class ChildAwaiter;

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

struct Routine::promise_type {
    RoutineState* state = nullptr;         // the running routine this frame belongs to
    std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept {
        struct Final {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        return Final{};
    }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    // Only the routine waits are awaited; anything with done() is polled through WaitUntil.
    template <class A>
    requires requires { typename std::remove_cvref_t<A>::IsRoutineWait; }
    A&& await_transform(A&& wait) { return std::forward<A>(wait); }
    ChildAwaiter await_transform(Routine&& child);
    template <Operation T>
    requires(!requires { typename std::remove_cvref_t<T>::IsRoutineWait; } &&
             !std::same_as<std::remove_cvref_t<T>, Routine>) WaitUntil await_transform(const T& operation);
    template <Operation T>
    WaitUntil await_transform(std::shared_ptr<T> operation);
};

namespace routine_detail {
// Registration of waits with the running routine (routines.cpp).
void waitSeconds(RoutineState& state, float seconds, std::coroutine_handle<> h);
void waitNextFrame(RoutineState& state, std::coroutine_handle<> h);
void waitCondition(RoutineState& state, std::function<bool()> condition, std::coroutine_handle<> h);
}  // namespace routine_detail

class WaitSeconds {
public:
    using IsRoutineWait = void;
    explicit WaitSeconds(float seconds) : seconds_(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        routine_detail::waitSeconds(*h.promise().state, seconds_, h);
    }
    void await_resume() const noexcept {}

private:
    float seconds_;
};

class NextFrame {
public:
    using IsRoutineWait = void;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { routine_detail::waitNextFrame(*h.promise().state, h); }
    void await_resume() const noexcept {}
};

class WaitUntil {
public:
    using IsRoutineWait = void;
    explicit WaitUntil(std::function<bool()> condition) : condition_(std::move(condition)) {}
    bool await_ready() const { return condition_(); }
    void await_suspend(Routine::Handle h) {
        routine_detail::waitCondition(*h.promise().state, std::move(condition_), h);
    }
    void await_resume() const noexcept {}

private:
    std::function<bool()> condition_;
};

template <Operation T>
requires(!requires { typename std::remove_cvref_t<T>::IsRoutineWait; } &&
         !std::same_as<std::remove_cvref_t<T>, Routine>)
    WaitUntil Routine::promise_type::await_transform(const T& operation) {
    return WaitUntil([&operation] { return static_cast<bool>(operation.done()); });
}

template <Operation T>
WaitUntil Routine::promise_type::await_transform(std::shared_ptr<T> operation) {
    return WaitUntil([op = std::move(operation)] { return !op || static_cast<bool>(op->done()); });
}

// Runs a child routine inside the awaiting one: the child starts at once, and the parent goes on
// when the child has ended.
class Routine::ChildAwaiter {
public:
    explicit ChildAwaiter(Routine child) : child_(std::move(child)) {}
    bool await_ready() const noexcept { return child_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        auto& p = child_.handle_.promise();
        p.state = parent.promise().state;
        p.continuation = parent;
        return child_.handle_;
    }
    void await_resume() const {
        if (child_.handle_ && child_.handle_.promise().error)
            std::rethrow_exception(child_.handle_.promise().error);
    }

private:
    Routine child_;
};

inline Routine::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return ChildAwaiter(std::move(child));
}

}  // namespace engine
