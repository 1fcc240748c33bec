// Shared set-up of the tree view tests: a tree showing a chosen number of whole rows, and
// trees built from a list of (parent, text) pairs.
#pragma once

#include "tests/controls/control_fixture.h"
#include "controls/tree_view/tree_view.h"

#include <memory>
#include <string>

class TreeViewTest : public ControlTest {
protected:
    static i16 RowHeight() {
        i32 font = kDefaultControlFont, h = 0, d = 0, s = 0, halo = 0;
        tInterfaceGraphics().GetFontMetrics(&font, &h, &d, &s, &halo);
        return i16(h - d + 4);
    }

    // A tree at (x, y) whose list area holds `rows` whole rows (no caption, no
    // horizontal bar), `width` wide.
    tTreeView& MakeTree(i32 rows, u16 width = 200, i16 x = 10, i16 y = 10) {
        const u16 height = u16(RowHeight() * rows + 4);
        tree = std::make_unique<tTreeView>(tPoint16{x, y}, tSize16{width, height}, *stream, 0, 8);
        return *tree;
    }

    // `n` top-level nodes "node <i>".
    void AddRoots(i32 n) {
        for (i32 i = 0; i < n; ++i) tree->AddNode(Text("node ", i), 0);
    }

    static tString Text(const char* stem, i32 n) { return tString((stem + std::to_string(n)).c_str()); }

    static std::string Str(const tString& s) {
        std::string out;
        for (i32 i = 0; i < s.Length(); ++i) out += char(s.CharAt(i));
        return out;
    }

    std::unique_ptr<tTreeView> tree;
};
