// Writes one popup menu's table (`PopupMenuDescription`) a row at a time:
// each row with its id, its text, the condition it is shown under and what a
// click on it does, in one statement.
//
//     PopupMenuTable t(L"size");
//     t.row(SizeRowToScreen, L"toscreensize")
//         .runs([this] { ... })
//         .closes({PopupMenuId::Size, PopupMenuId::IconProps})
//         .changesLayout();
//     t.description().referenceRowId = SizeRowToScreen;
//     return t.take();
//
// Conditions are questions (`std::function<bool()>`) asked whenever the
// frame asks the row's condition; the table numbers them for the frame and
// answers the numbers (`PopupMenuDescription::condition`). A row without a
// command is shown like the others; the tests of the menus hold that every
// row has one. Main thread only.
#pragma once

#include "desktop/interaction/PopupMenuFrame.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class PopupMenuTable {
public:
    using Condition = std::function<bool()>;

    // What a command does after it ran, for a row and for a list alike.
    template <class Self>
    class CommandSetters {
    public:
        // The menus closed after the command (none: every menu stays open).
        Self& closes(std::vector<PopupMenuId> menus)
        {
            target().closes = std::move(menus);
            return self();
        }
        Self& changesLayout()
        {
            target().layoutChange = true;
            return self();
        }
        // The click counts as the release's handled click.
        Self& handlesClick()
        {
            target().clickHandled = true;
            return self();
        }

    private:
        Self& self() { return *static_cast<Self*>(this); }
        PopupMenuCommand& target() { return self().command(); }
    };

    // One fixed row of the table, for its departures and its command.
    class Row : public CommandSetters<Row> {
    public:
        Row(PopupMenuTable& table, size_t index) : m_Table(table), m_Index(index) {}

        // Shown only while this holds.
        Row& when(Condition holds);
        Row& width(PopupMenuCellWidth width, float factor = 1.0f);
        // A `Multiple` cell takes `factor` x its own width while this holds.
        Row& widerWhile(Condition holds, float factor);
        // An `Own` cell alone on its line keeps its own width.
        Row& keepOwnAlone();
        // A hit on this cell lights that one too.
        Row& partner(int id);
        // The row's line takes its place while this holds, shown or not.
        Row& placeWhile(Condition holds);
        // The row's check marker lies over it while this holds.
        Row& marker(Condition holds);
        Row& measuredWhenHidden();
        // The line starts after that cell of an earlier line.
        Row& startsAfter(int id);
        // What a click on the row runs.
        Row& runs(std::function<void()> command);

    private:
        friend class CommandSetters<Row>;
        PopupMenuRow& row() { return m_Table.m_Description.rows[m_Index]; }
        PopupMenuCommand& command() { return row().command; }

        PopupMenuTable& m_Table;
        size_t m_Index;
    };

    // The list's rows or their remove marks, for their command.
    class ListRows : public CommandSetters<ListRows> {
    public:
        ListRows(PopupMenuTable& table, PopupMenuCommand& command) : m_Table(table), m_Command(command) {}

        // What a click on row (or remove mark) i runs, given i.
        ListRows& runs(std::function<void(int index)> command);
        // The list stands before the fixed row of that id (written already);
        // without this after every fixed row.
        ListRows& before(int rowId);

    private:
        friend class CommandSetters<ListRows>;
        PopupMenuCommand& command() { return m_Command; }

        PopupMenuTable& m_Table;
        PopupMenuCommand& m_Command;
    };

    // A table of the language group's texts (null for a menu of list rows
    // only, whose texts are data).
    explicit PopupMenuTable(const wchar_t* languageGroup);
    PopupMenuTable(const PopupMenuTable&) = delete;
    PopupMenuTable& operator=(const PopupMenuTable&) = delete;

    // A row on a line of its own, below the rows written before.
    Row row(int id, const wchar_t* key);
    // A further cell of the line of the row written last.
    Row cell(int id, const wchar_t* key);
    // The growing list's rows: row i has the id `firstId` + i; the list's
    // command takes the ids up to `lastId`.
    ListRows list(int firstId, int lastId);
    // A remove mark on each list row's line: the text `text`, laid out at
    // `factor` x its own width, mark i with the id `firstId` + i up to
    // `lastId`.
    ListRows removeMarks(int firstId, int lastId, const wchar_t* text, float factor);

    // The rest of the menu's departures from the frame.
    PopupMenuDescription& description() { return m_Description; }
    // The table written; the writer is left empty.
    PopupMenuDescription take() { return std::move(m_Description); }

private:
    // The number the frame knows the condition by.
    int number(Condition holds);

    PopupMenuDescription m_Description;
    std::shared_ptr<std::vector<Condition>> m_Conditions = std::make_shared<std::vector<Condition>>();
};
