// stickfire-save: inspects and checks a save without the game running.

#include <iostream>

#include "app/save_tool/SaveTool.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    return Tollvane::RunSaveTool(argc, argv, std::cin, std::cout, std::cerr);
}
