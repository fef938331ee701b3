// SPDX-License-Identifier: MIT
// The layout's connections bound to the form's handlers by name, when the program is built: a
// layout that names a handler the form does not have fails the build, in every window layer
// that binds its connections so (the Windows program, the page).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace trajectory {

// A handler of the form that the layout's connections may name: its name and its member.
template <class Method> struct THandler {
    std::string_view Name;
    Method Member;
};

// The member of the handler named `name`; nullptr where no handler has that name.
template <class Method, std::size_t N>
constexpr Method HandlerNamed(const THandler<Method> (&handlers)[N], std::string_view name) {
    for (const THandler<Method>& handler : handlers) {
        if (handler.Name == name) {
            return handler.Member;
        }
    }
    return nullptr;
}

// Whether each connection (anything with a Handler name) names one of the handlers.
template <class Connection, std::size_t M, class Method, std::size_t N>
constexpr bool EveryConnectionHasItsHandler(const std::array<Connection, M>& connections,
                                            const THandler<Method> (&handlers)[N]) {
    for (const Connection& connection : connections) {
        if (HandlerNamed(handlers, connection.Handler) == nullptr) {
            return false;
        }
    }
    return true;
}

// The member that each connection names, in the connections' order.
template <class Connection, std::size_t M, class Method, std::size_t N>
constexpr std::array<Method, M> HandlersOf(const std::array<Connection, M>& connections,
                                           const THandler<Method> (&handlers)[N]) {
    std::array<Method, M> members{};
    for (std::size_t i = 0; i < M; ++i) {
        members[i] = HandlerNamed(handlers, connections[i].Handler);
    }
    return members;
}

} // namespace trajectory
