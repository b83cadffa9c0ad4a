#pragma once
// Base of everything the engine hands out by pointer: scene objects, components and data assets.
// Lifetimes are explicit (Destroy takes effect at the end of the frame), so code that keeps a
// pointer across frames keeps a Ref<T>, which reads as none once the target is gone.
#include <memory>
#include <string>
#include <string_view>

namespace eng {

struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object() : life_(std::make_shared<LifeToken>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->alive = false; }

    // Namespace-qualified class name, e.g. "Vantrel.GameEngine.Character".
    virtual std::string_view QualifiedName() const = 0;
    virtual const std::string& Name() const = 0;
    // "name (Namespace.Class)": used for log prefixes and per-object preference keys.
    std::string ToString() const {
        std::string s(Name());
        s += " (";
        s += QualifiedName();
        s += ')';
        return s;
    }

    const std::shared_ptr<LifeToken>& Life() const { return life_; }
    bool IsAlive() const { return life_->alive; }

protected:
    void MarkDead() { life_->alive = false; }

private:
    std::shared_ptr<LifeToken> life_;
};

// Weak handle. Compare against nullptr or test in a boolean context before use.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), life_(p ? p->Life() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.Get()), life_(o.Get() ? o.Get()->Life() : nullptr) {}

    T* Get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

}  // namespace eng

// Declares the qualified class name of an engine object class. Leaves the class body in public.
#define ENG_CLASS(qualified)                                                          \
public:                                                                               \
    static constexpr std::string_view kQualifiedName = qualified;                     \
    std::string_view QualifiedName() const override { return kQualifiedName; }
