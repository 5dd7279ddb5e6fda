#pragma once
#include <memory>

namespace tt {

// Engine objects (nodes, components) own a life token; a Ref watches it, so a
// reference into a destroyed rig reads as empty instead of dangling.
struct LifeToken {
    bool alive = true;
};

class Lifetime {
public:
    Lifetime() : token_(std::make_shared<LifeToken>()) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    ~Lifetime() { token_->alive = false; }

    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
    // Marks the object dead ahead of its deletion (destroy requested and carried out).
    void endLife() { token_->alive = false; }

private:
    std::shared_ptr<LifeToken> token_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { reset(object); }

    void reset(T* object = nullptr) {
        ptr_ = object;
        token_ = object ? object->lifeToken() : std::shared_ptr<LifeToken>();
    }
    T* get() const {
        if (!ptr_) return nullptr;
        auto token = token_.lock();
        return (token && token->alive) ? ptr_ : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    Ref& operator=(T* object) { reset(object); return *this; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<LifeToken> token_;
};

} // namespace tt
