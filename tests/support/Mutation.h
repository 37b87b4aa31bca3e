// Deterministic damage for the tests that feed loaders broken files: each
// call changes a copy of a valid file in one of the ways a cut download, a
// flipped bit or a hostile writer would.
#pragma once

#include <functional>
#include <random>
#include <vector>

namespace tz2test {

using Bytes = std::vector<unsigned char>;

// A copy of `valid` with one kind of damage, drawn from `random`: cut short,
// one to three bytes changed, four bytes replaced by a count that is huge,
// negative or the link-record mark, a run of up to 8 bytes cut out, or one
// byte inserted.
Bytes mutate(const Bytes& valid, std::mt19937& random);

// Loads `damaged` as an object file and checks what came of it: either a
// failed load, whose objects Serialization::releaseLoaded deletes, or a
// graph that saves with exact sizes and whose saved bytes load again and
// save to the same bytes. Either way the object manager's live count ends
// where it started and the reads stayed inside the data. Objects that a
// cache keeps on purpose (a texture manager's textures of the files a record
// names) are not left behind: `kept`, when given, counts them. Failures name
// `round`; recorded assertions and boxes are taken. Answers whether the
// damaged file loaded.
bool checkDamagedObjectFile(const Bytes& damaged, int round, const std::function<int()>& kept = {});

} // namespace tz2test
