// The menu item records and the other rows a menu can show.
//
// A row of a menu is a window of group 4 whose type says what it is:
//   - 5000 + n, n 0..82: the record item with index n (tMenuItemDef below);
//   - 35: a separator (record 35, a line across the row);
//   - a type registered with AddMenuRow (sonar windows' rows, 1000..1022 ...).
// Any other type, 5083..5899 included, is no row.
//
// A record has a title and a help line (text ids of lib/text/text_table.h; a language without
// its own text shows the English one), a kind and five callback slots:
//   slot 0  the item is chosen: acts, sets a toggle, takes a drop-down's new selection or
//           opens a sub-menu;
//   slot 1  the answer of a pop-up box slot 0 opened (button 1 confirms);
//   slot 2  "Configure"'s query (a boolean);
//   slot 3  a toggle's state (non-zero: on);
//   slot 4  fills a drop-down list, or gives the value text of a kind-7 row and of
//           "Ice mode".
// An empty slot does nothing and answers 0.
//
// Registration (BindMenuRecordSlot, AddMenuRow) happens in initializer entries before the
// unit starts; the tables are read without a lock afterwards. ResetMenuRegistrations puts
// the tables back to their start (every slot empty, no rows added): the first entry of
// the menus' group runs it, so a unit booted again in one process starts clean.
#pragma once

#include "kernel/types.h"
#include "windows/menus/menu_callback.h"
#include "windows/window/window_types.h"

// Item kinds.
enum tMenuItemKind : u32 {
    kMenuKindAction = 0,
    kMenuKindAction1 = 1,
    kMenuKindToggle = 2,
    kMenuKindSubMenu = 3,
    kMenuKindValue = 4,
    kMenuKindDropDown = 5,
    kMenuKindLine = 6,
    kMenuKindNumber = 7,
    kMenuKindNumber8 = 8,
};

inline constexpr u32 kMenuRowGroup = 4;
inline constexpr u32 kMenuRecordCount = 83;
inline constexpr u32 kMenuRecordTypeBase = 5000;
inline constexpr u32 kMenuSlotCount = 5;
inline constexpr u16 kNoText = 0xFFFF;

// The slots a record uses, as bits (1 << slot).
enum : u8 { kSlotBit0 = 1, kSlotBit1 = 2, kSlotBit2 = 4, kSlotBit3 = 8, kSlotBit4 = 16 };

struct tMenuItemDef {
    u16 title = kNoText;
    u16 help = kNoText;
    u32 kind = kMenuKindAction;
    // The slots this record has (kSlotBit*); only these can be bound.
    u8 slots = 0;
};

// The record of index n (0..82); null outside.
const tMenuItemDef* MenuRecord(u32 index);
// The record index of a row type (0..82), or -1 when the type is no record item.
i32 MenuRecordIndexOfType(u32 type);
inline constexpr u32 MenuRecordType(u32 index) { return kMenuRecordTypeBase + index; }

// Binds a callback to slot `slot` of record `index`. False (nothing bound) for an index
// outside 0..82, a slot outside 0..4 or one the record does not have.
bool BindMenuRecordSlot(u32 index, u32 slot, const tMenuCallback& callback);

// A row that is not a record: its window type (not 35, not 5000..5899), title and help
// (text ids), kind (0 a plain action, 2 a toggle, 3 a sub-menu), and its callbacks by
// slot as a record's (slot 0 is called with code 3 on Right and 6 on Enter).
struct tMenuRowDef {
    u32 type = 0;
    u16 title = kNoText;
    u16 help = kNoText;
    u32 kind = kMenuKindAction;
    tMenuCallback callbacks[kMenuSlotCount];
};
inline constexpr u32 kMaxAddedMenuRows = 64;
// Adds (or replaces, for a type added before) a row. False for a type that is a record
// item's, a separator's or 5083..5899, and when the table is full.
bool AddMenuRow(const tMenuRowDef& row);

// What a menu knows of one row type, records and added rows alike.
struct tMenuRowInfo {
    bool record = false;   // a record item (or the separator)
    u32 item = 0;          // the record index, or the row's type
    u32 kind = 0;
    u16 title = kNoText;
    u16 help = kNoText;
    const tMenuCallback* callbacks = nullptr; // kMenuSlotCount of them
};
// The row of a group-4 window type; false when the type is no row.
bool FindMenuRow(u32 type, tMenuRowInfo& out);
// Runs a slot of a row type; 0 when the type is no row or the slot is empty.
i32 RunMenuSlot(u32 type, u32 slot, tMenuCall& call);

// The title or help line of a row in a language ("" for none).
const char* MenuRowText(u16 textId, u32 language);

// Every slot empty, no added rows.
void ResetMenuRegistrations();
