// The layout codec: snapshot files (icons<N>.orv), the history
// (savediconslist.orv) and the operation files (opsback..., opsforward...)
// between their text and the plain values of LayoutSnapshot.h and
// FileOperationRecord.h.
//
// Text. A snapshot or operation file is one run of fields, each followed by
// "|", the last one too. Text fields (paths, names, a note's text) escape
// "|" and "\" with a "\"; numbers are decimal (floats in general notation:
// six significant digits when they give the value back exactly, else as
// many as it takes), bools "0" or "1". The history is blank-separated
// tokens, each followed by one blank: the current snapshot's name, then
// every kept name, oldest first. Field orders: see the transfer functions
// in LayoutCodec.cpp, one list for both directions.
//
// Reading is all or nothing: a text is taken only when every field ends
// with its "|", each number is wholly a number, finite and in its range,
// every count matches what follows and nothing follows the last field; a
// history only when every token is a snapshot name (icons<digits>.orv), no
// name is listed twice and the current one is listed. A refused text leaves
// the output as it was and says where and why, for the caller's log.
//
// Bytes. Files are written whole (`replaceFile`) as UTF-16LE after the
// bytes FF FE; they are read as UTF-16LE after FF FE, else as 8-bit text,
// and refused when they hold a NUL or half a code unit.
//
// Pure functions but the two file functions; any thread.
#pragma once

#include "desktop/items/FileOperationRecord.h"
#include "desktop/items/LayoutSnapshot.h"
#include "fund/math/Color.h"

#include <cstddef>
#include <string>
#include <vector>

struct LayoutParseError {
    size_t field = 0;        // the field (history: token) where reading stopped, from 1; 0: the whole text
    const char* reason = ""; // a fixed text for the log
};

// ---- Fields ----------------------------------------------------------------

// One text field from `position`: the characters up to the next "|" that no
// "\" escapes, "\|" and "\\" read as "|" and "\"; `position` then stands
// after the "|". False, both outputs unchanged, when no "|" ends the field
// or a "\" escapes anything else.
bool readToken(const wchar_t* text, size_t length, size_t& position, std::wstring& token);
// Three integer fields of 0 to 255 as red, green and blue; alpha 255. False,
// both outputs unchanged, otherwise.
bool readColor(const wchar_t* text, size_t length, size_t& position, tz2::ColorRGBAUChar& color);
// Appends the text with "|" and "\" escaped, without the separator.
void appendEscaped(std::wstring& out, const std::wstring& text);

// ---- Whole texts -------------------------------------------------------------

// False, `text` unchanged, when a value breaks the rules the reader checks
// (a kind, shape, colour or key out of range, a float not finite, a
// negative size or id), so that nothing is written that cannot be read.
bool formatSnapshot(const LayoutSnapshot& snapshot, std::wstring& text);
bool parseSnapshot(const std::wstring& text, LayoutSnapshot& snapshot, LayoutParseError& error);

// False for a history the reader would refuse.
bool formatHistory(const LayoutHistory& history, std::wstring& text);
bool parseHistory(const std::wstring& text, LayoutHistory& history, LayoutParseError& error);

std::wstring formatOperations(const std::vector<FileOperationRecord>& records);
// Also refuses a record the makers of FileOperationRecord refuse.
bool parseOperations(const std::wstring& text, std::vector<FileOperationRecord>& records, LayoutParseError& error);

// "icons" + decimal digits (one to nine) + ".orv".
bool isSnapshotName(const std::wstring& name);

// ---- Bytes -------------------------------------------------------------------

enum class LayoutFileRead {
    Read,
    Missing,    // no such file
    Unreadable, // there, but it cannot be read (in use, no access)
    Damaged,    // read, but its bytes or its text are refused
};

// FF FE and the text as UTF-16LE, through `replaceFile`.
bool writeLayoutFile(const std::wstring& path, const std::wstring& text);
// The file's decoded text; `text` is unchanged unless the result is Read.
// Decoding only: the caller parses.
LayoutFileRead readLayoutFile(const std::wstring& path, std::wstring& text);
// The decoding of readLayoutFile; false for a NUL or an odd UTF-16 length.
bool decodeLayoutBytes(const char* bytes, size_t size, std::wstring& text);
