#pragma once
// Target lists for the hooks' area queries, reused from call to call. A hook's damage can kill
// and so run other hooks inside it (an explosion setting off an exploding corpse), so each call
// borrows its own list from a stack of them; once the stack has grown to the deepest such
// chain, borrowing allocates nothing.

#include <vector>

#include "combat/Destroyable.h"

namespace Data::Perks {

class QueryList {
public:
    QueryList();
    ~QueryList();
    QueryList(const QueryList&) = delete;
    QueryList& operator=(const QueryList&) = delete;

    std::vector<Game::Destroyable*>& operator*() { return *list; }
    std::vector<Game::Destroyable*>* operator->() { return list; }

private:
    std::vector<Game::Destroyable*>* list;
};

}  // namespace Data::Perks
