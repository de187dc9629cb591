#pragma once

#include <memory>
#include <utility>

namespace platform
{

// For "this object may be gone when the answer comes". The owner keeps one
// Guard as a member; a reply, a timer or a child's callback holds a Token (or
// is wrapped by bind()), which stays safe to keep after the owner has gone and
// then says so. A copied owner is a new owner with a guard of its own. end()
// lets the owner go early: the first thing of a destructor whose members
// still call back while they are torn down.
class Guard
{
public:
    class Token
    {
    public:
        Token() = default;
        bool alive() const { return !m_life.expired(); }
        explicit operator bool() const { return alive(); }
        // For the calls that take their guard as a plain weak pointer.
        operator std::weak_ptr<const void>() const { return m_life; }

    private:
        friend class Guard;
        explicit Token(std::weak_ptr<const void> life)
            : m_life(std::move(life))
        {
        }
        std::weak_ptr<const void> m_life;
    };

    Guard() = default;
    Guard(const Guard &) { }
    Guard &operator=(const Guard &) { return *this; }

    Token token() const { return Token(m_life); }
    bool alive() const { return m_life != nullptr; }
    void end() { m_life.reset(); }

    // call, run only while the owner lives (a result is dropped).
    template <class Call> auto bind(Call call) const
    {
        return [token = token(), call = std::move(call)](auto &&...args) mutable {
            if (token)
                call(std::forward<decltype(args)>(args)...);
        };
    }

private:
    std::shared_ptr<const void> m_life = std::make_shared<char>();
};

} // namespace platform
