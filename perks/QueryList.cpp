/*
 * Lends out target lists in strict last-in, first-out order, with depth counting those on loan.
 */
#include "perks/QueryList.h"

#include <memory>

namespace Data::Perks {

namespace {
struct Stack {
    // Each list sits behind its own pointer, so growing this vector leaves the lists already
    // borrowed in place.
    std::vector<std::unique_ptr<std::vector<Game::Destroyable*>>> lists;
    size_t depth = 0;
};
Stack& Lists() {
    static Stack stack;
    return stack;
}
}  // namespace

QueryList::QueryList() {
    Stack& s = Lists();
    if (s.depth == s.lists.size()) {
        s.lists.push_back(std::make_unique<std::vector<Game::Destroyable*>>());
        s.lists.back()->reserve(64);
    }
    list = s.lists[s.depth++].get();
    list->clear();
}

QueryList::~QueryList() {
    list->clear();
    --Lists().depth;
}

}  // namespace Data::Perks
