/*
 * Damages copies of valid files and checks what the object loader makes of them. mutate draws the
 * kind, the place and the values of the damage from the caller's generator, so the same seed gives
 * the same bytes. checkDamagedObjectFile loads such bytes, saves the graph, loads that save and
 * saves once more to compare the two. Around this it compares the object manager's live count,
 * which all objects of the process share.
 */
#include "support/Mutation.h"

#include "fund/io/file/serialization/Stream.h"
#include "fund/object/Object.h"
#include "fund/object/ObjectManager.h"
#include "fund/object/Serialization.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>

namespace tz2test {

Bytes mutate(const Bytes& valid, std::mt19937& random)
{
    Bytes b = valid;
    // An index below n; for n = 0 it is 0, without a draw and without a modulo by zero.
    auto pick = [&](size_t n) { return n == 0 ? size_t(0) : static_cast<size_t>(random() % n); };
    switch (random() % 5) {
    case 0:
        // The new length is below the old one, so a file that is not empty loses at least its last
        // byte.
        b.resize(pick(b.size()));
        break;
    case 1:
        // The mask runs from 1 to 255 and is never 0, so each step changes the byte it hits.
        for (int flips = 1 + static_cast<int>(random() % 3); flips > 0 && !b.empty(); --flips)
            b[pick(b.size())] ^= static_cast<unsigned char>(1 + random() % 255);
        break;
    case 2: {
        static const int counts[] = {0x7FFFFFFF, static_cast<int>(0x80000000u), -1, 0x40000000, 0x10000, -888};
        const int value = counts[random() % 6];
        if (b.size() >= 4) {
            // Starting at size - 4 at the latest keeps all four bytes inside: of 10 bytes, pick(7)
            // gives 0 to 6, so the last write is at 9 or before. The low byte goes first: -888
            // becomes 88 FC FF FF.
            const size_t at = pick(b.size() - 3);
            for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(static_cast<unsigned>(value) >> (8 * i));
        }
        break;
    }
    case 3: {
        const size_t at = pick(b.size());
        // Near the end the run shrinks to what is left: at 8 of 10 bytes, a drawn length of 5
        // becomes 2.
        const size_t length = std::min(b.size() - at, 1 + pick(8));
        b.erase(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + length));
        break;
    }
    default:
        // With size + 1 places the byte can also land behind the last one, and an empty file can
        // take it.
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(pick(b.size() + 1)), static_cast<unsigned char>(random()));
        break;
    }
    return b;
}

namespace {

int liveObjects()
{
    tz2::ObjectManager& objects = tz2::ObjectManager::instance();
    return objects.getCreatedCount() - objects.getDestroyedCount();
}

std::unique_ptr<tz2::Stream> streamOf(const Bytes& bytes)
{
    auto stream = std::make_unique<tz2::Stream>(static_cast<int>(bytes.size()));
    for (unsigned char b : bytes) stream->writeUChar(b);
    stream->rewind();
    return stream;
}

Bytes contents(const tz2::Stream& stream)
{
    const unsigned char* data = stream.getData();
    return data ? Bytes(data, data + stream.getSize()) : Bytes();
}

// The bytes the graph of `root` saves to; no size check may fail.
Bytes resave(tz2::Object& root, int round)
{
    tz2::Serialization saver;
    root.collect(saver);
    std::unique_ptr<tz2::Stream> stream = saver.save();
    EXPECT_EQ(takeAssertions(), std::vector<std::string>()) << "round " << round;
    EXPECT_FALSE(stream->hasWriteFailed()) << "round " << round;
    return contents(*stream);
}

// Where two saves part: the offset, the sizes and the bytes from there on.
std::string differenceOf(const Bytes& a, const Bytes& b)
{
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    std::ostringstream out;
    out << "saves differ at byte " << at << " (sizes " << a.size() << " and " << b.size() << "):";
    for (const Bytes* bytes : {&a, &b}) {
        out << "\n ";
        // At most 24 bytes of each save are shown; one that ended at the difference shows none.
        for (size_t i = at; i < bytes->size() && i < at + 24; ++i)
            out << ' ' << std::hex << std::setw(2) << std::setfill('0') << int((*bytes)[i]);
    }
    return out.str();
}

} // namespace

bool checkDamagedObjectFile(const Bytes& damaged, int round, const std::function<int()>& kept)
{
    auto leftBehind = [&kept] { return liveObjects() - (kept ? kept() : 0); };
    const int before = leftBehind();
    bool loaded = false;
    {
        auto stream = streamOf(damaged);
        tz2::Serialization loader;
        loaded = loader.load(*stream);
        EXPECT_LE(stream->getPosition(), stream->getSize()) << "round " << round;
        // What the damaged load recorded is taken here, because resave expects an empty list of
        // assertions.
        takeAssertions();
        takeMessageBoxes();
        if (loaded && loader.getRoot()) {
            const Bytes first = resave(*loader.getRoot(), round);
            auto again = streamOf(first);
            tz2::Serialization reloader;
            EXPECT_TRUE(reloader.load(*again)) << "round " << round;
            takeAssertions();
            takeMessageBoxes();
            if (tz2::Object* root = reloader.getRoot()) {
                const Bytes second = resave(*root, round);
                EXPECT_TRUE(second == first) << "round " << round << ": " << differenceOf(first, second);
            } else {
                ADD_FAILURE() << "round " << round << ": the saved graph gave no object";
            }
            reloader.releaseLoaded();
        } else if (loaded) {
            EXPECT_TRUE(loader.getLoadedObjects().empty()) << "round " << round;
        }
        loader.releaseLoaded();
        takeAssertions();
        takeMessageBoxes();
    }
    // Counted after the inner block, when both serializations and the streams are gone and cannot
    // hold objects any more.
    EXPECT_EQ(leftBehind(), before) << "round " << round;
    return loaded;
}

} // namespace tz2test
