// Writing a popup menu's table a row at a time, its conditions numbered for the frame.
#include "desktop/interaction/PopupMenuTable.h"

// Builds one menu description in place: the row and list calls fill it, and the small handles they
// return write further fields into the same object. A condition given to a handle goes into a
// shared vector, and the row keeps just its number, which the description's condition function
// later turns back into a call. Handles refer to the table, so their setters must run before
// `take()` moves the description out.
PopupMenuTable::PopupMenuTable(const wchar_t* languageGroup) { m_Description.languageGroup = languageGroup; }

int PopupMenuTable::number(Condition holds)
{
    if (!m_Description.condition) {
        // The function holds its own share of the vector, so it still works after this writer is
        // gone and also sees conditions added later.
        const std::shared_ptr<const std::vector<Condition>> conditions = m_Conditions;
        m_Description.condition = [conditions](int condition) {
            // Numbers start at 1: number 1 asks element 0. Zero, negative numbers and numbers past
            // the end answer false.
            return condition > 0 && size_t(condition) <= conditions->size() && (*conditions)[size_t(condition) - 1]();
        };
    }
    m_Conditions->push_back(std::move(holds));
    return static_cast<int>(m_Conditions->size());
}

PopupMenuTable::Row PopupMenuTable::row(int id, const wchar_t* key)
{
    m_Description.rows.push_back({id, key});
    // The handle keeps an index, not a reference, because a later `push_back` may move the rows in
    // memory.
    return Row(*this, m_Description.rows.size() - 1);
}

PopupMenuTable::Row PopupMenuTable::cell(int id, const wchar_t* key)
{
    Row made = row(id, key);
    m_Description.rows.back().joinsLine = true;
    return made;
}

PopupMenuTable::ListRows PopupMenuTable::list(int firstId, int lastId)
{
    m_Description.list.firstId = firstId;
    m_Description.list.lastId = lastId;
    // The handle's `runs` and closing setters act on the list rows' command; the remove marks have
    // a separate one.
    return ListRows(*this, m_Description.list.command);
}

PopupMenuTable::ListRows PopupMenuTable::removeMarks(int firstId, int lastId, const wchar_t* text, float factor)
{
    PopupMenuListRows& list = m_Description.list;
    list.removeFirstId = firstId;
    list.removeLastId = lastId;
    list.removeText = text;
    list.removeFactor = factor;
    return ListRows(*this, list.removeCommand);
}

// ---- Row --------------------------------------------------------------------

PopupMenuTable::Row& PopupMenuTable::Row::when(Condition holds)
{
    row().condition = m_Table.number(std::move(holds));
    return *this;
}

PopupMenuTable::Row& PopupMenuTable::Row::width(PopupMenuCellWidth width, float factor)
{
    row().width = width;
    row().factor = factor;
    return *this;
}

PopupMenuTable::Row& PopupMenuTable::Row::widerWhile(Condition holds, float factor)
{
    row().widerCondition = m_Table.number(std::move(holds));
    row().widerFactor = factor;
    return *this;
}

PopupMenuTable::Row& PopupMenuTable::Row::keepOwnAlone()
{
    row().keepOwnAlone = true;
    return *this;
}

PopupMenuTable::Row& PopupMenuTable::Row::partner(int id)
{
    row().partnerId = id;
    return *this;
}

PopupMenuTable::Row& PopupMenuTable::Row::placeWhile(Condition holds)
{
    row().placeCondition = m_Table.number(std::move(holds));
    return *this;
}

PopupMenuTable::Row& PopupMenuTable::Row::marker(Condition holds)
{
    row().markerCondition = m_Table.number(std::move(holds));
    return *this;
}

PopupMenuTable::Row& PopupMenuTable::Row::measuredWhenHidden()
{
    row().measuredWhenHidden = true;
    return *this;
}

PopupMenuTable::Row& PopupMenuTable::Row::startsAfter(int id)
{
    row().startsAfterId = id;
    return *this;
}

PopupMenuTable::Row& PopupMenuTable::Row::runs(std::function<void()> command)
{
    // The frame's command takes an index, which a fixed row has no use for, so the wrapper drops
    // it.
    row().command.run = [command = std::move(command)](int) { command(); };
    return *this;
}

// ---- List rows --------------------------------------------------------------

PopupMenuTable::ListRows& PopupMenuTable::ListRows::runs(std::function<void(int index)> command)
{
    m_Command.run = std::move(command);
    return *this;
}

PopupMenuTable::ListRows& PopupMenuTable::ListRows::before(int rowId)
{
    const std::vector<PopupMenuRow>& rows = m_Table.m_Description.rows;
    // Stores a position, not an id: with rows 1, 2, 5, `before(5)` gives 2. Rows appended later
    // don't shift it; an id not yet written leaves `beforeRow` unchanged.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].id == rowId) m_Table.m_Description.list.beforeRow = static_cast<int>(i);
    return *this;
}
