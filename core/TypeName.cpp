/*
 * Turns compiler type names into dotted ones: Full demangles and swaps scope separators for dots,
 * and Short keeps what follows the last dot of Full's result.
 */
#include "core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Default {

namespace {
std::string Demangled(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so free must release it.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // When demangling fails, the mangled name is used instead.
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}
}  // namespace

std::string TypeName::Full(const std::type_info& type) {
    std::string name = Demangled(type);
    std::string out;
    out.reserve(name.size());
    // Only the scope separators outside template arguments become dots.
    int depth = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
            continue;
        }
        out += c;
    }
    return out;
}

std::string TypeName::Short(const std::type_info& type) {
    std::string full = Full(type);
    int depth = 0;
    // Read backwards, so '>' enters a template list and '<' leaves it: A.B<C::D> gives B<C::D>.
    for (size_t i = full.size(); i-- > 0;) {
        char c = full[i];
        if (c == '>') ++depth;
        if (c == '<') --depth;
        if (depth == 0 && c == '.') return full.substr(i + 1);
    }
    return full;
}

}  // namespace Default
