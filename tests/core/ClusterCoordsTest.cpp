// The particles' files as kelvane-render dla and the page write them: negative coordinates, the
// order from 1 and each walker's steps on its own particle's line; the file written a piece at
// a time holds the text's bytes, and a save that fails leaves the old file.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "ClusterCoords.h"
#include "Exception.h"
#include "ScriptedHost.h"

namespace kelvane::render {
namespace {

using kelvane::testing::ReadWholeFile;
using kelvane::testing::TempDir;

constexpr std::int32_t Least = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Most = std::numeric_limits<std::int32_t>::max();

struct Fixture {
    const char* name;
    std::vector<LatticePoint> stuck;
    std::vector<std::int64_t> steps;
    std::string text, csv;
};

const std::vector<Fixture>& Fixtures() {
    static const std::vector<Fixture> fixtures = {
        {"empty", {}, {}, "", "order,x,y,steps\n"},
        {"the origin alone", {{0, 0}}, {0}, "0 0\n", "order,x,y,steps\n1,0,0,0\n"},
        {"negative coordinates",
         {{1, 0}, {-2, 3}, {0, -40000}},
         {0, 17, 12345678901},
         "1 0\n-2 3\n0 -40000\n",
         "order,x,y,steps\n1,1,0,0\n2,-2,3,17\n3,0,-40000,12345678901\n"},
        {"the widest numbers",
         {{Least, Most}, {Most, Least}},
         {std::numeric_limits<std::int64_t>::max(), 1},
         "-2147483648 2147483647\n2147483647 -2147483648\n",
         "order,x,y,steps\n1,-2147483648,2147483647,9223372036854775807\n"
         "2,2147483647,-2147483648,1\n"},
    };
    return fixtures;
}

TEST(ClusterCoords, EachParticleALineInTheOrderItStuck) {
    TempDir dir;
    for (const Fixture& f : Fixtures()) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(CoordsText(f.stuck), f.text);
        EXPECT_EQ(CoordsCsv(f.stuck, f.steps), f.csv);
        // Over an older, longer file, which keeps none of its bytes.
        const std::string text = dir.Write("c.txt", std::string(1000, 'o'));
        const std::string csv = dir.Write("c.csv", std::string(1000, 'o'));
        SaveCoordsText(text, f.stuck);
        SaveCoordsCsv(csv, f.stuck, f.steps);
        EXPECT_EQ(ReadWholeFile(text), f.text);
        EXPECT_EQ(ReadWholeFile(csv), f.csv);
    }
}

// The lines a particle each, as the xy command and a spreadsheet read them.
std::string LinesOf(const std::vector<LatticePoint>& stuck,
                    const std::vector<std::int64_t>* steps) {
    std::string lines = steps ? "order,x,y,steps\n" : "";
    for (std::size_t i = 0; i < stuck.size(); ++i)
        lines += steps ? std::to_string(i + 1) + ',' + std::to_string(stuck[i].x) + ',' +
                             std::to_string(stuck[i].y) + ',' + std::to_string((*steps)[i]) + '\n'
                       : std::to_string(stuck[i].x) + ' ' + std::to_string(stuck[i].y) + '\n';
    return lines;
}

std::vector<std::size_t> writes;  // the size of each write CountedWrite passed on

std::int64_t CountedWrite(platform::OutputFile& file, const void* data, std::size_t size) {
    writes.push_back(size);
    return platform::Write(file, data, size);
}

// A cluster whose files are many pieces long: lines of every length, the pieces ending within
// lines wherever they fall, and no piece bigger than CoordsPieceBytes.
TEST(ClusterCoords, AFileOfManyPiecesHoldsTheTextsBytes) {
    std::vector<LatticePoint> stuck;
    std::vector<std::int64_t> steps;
    for (std::int32_t i = 0; i < 40000; ++i) {
        stuck.push_back({(i % 2 ? -1 : 1) * (i * 7919 % 2000003), i % 3 ? i : -i * 53});
        steps.push_back(std::int64_t{i} * i * i);
    }
    stuck.push_back({Least, Least});
    steps.push_back(std::numeric_limits<std::int64_t>::max());
    TempDir dir;
    for (const bool csv : {false, true}) {
        SCOPED_TRACE(csv ? "--coords-csv" : "--coords");
        const std::string expected = LinesOf(stuck, csv ? &steps : nullptr);
        ASSERT_GT(expected.size(), 4 * CoordsPieceBytes);
        EXPECT_EQ(csv ? CoordsCsv(stuck, steps) : CoordsText(stuck), expected);
        const std::string path = dir.Path(csv ? "c.csv" : "c.txt");
        writes.clear();
        if (csv)
            SaveCoordsCsv(path, stuck, steps, &CountedWrite);
        else
            SaveCoordsText(path, stuck, &CountedWrite);
        EXPECT_EQ(ReadWholeFile(path), expected);
        EXPECT_GT(writes.size(), 4u);
        for (const std::size_t size : writes) EXPECT_LE(size, CoordsPieceBytes);
    }
}

int writesLeft = 0;  // the writes FailingLater lets through before it fails

std::int64_t FailingLater(platform::OutputFile& file, const void* data, std::size_t size) {
    if (writesLeft-- <= 0) return -1;
    return platform::Write(file, data, size);
}

// A save that fails, before its first byte or pieces into the file, leaves the old file as it
// was and nothing beside it, and says why as every other save does.
TEST(ClusterCoords, AFailedSaveLeavesTheOldFile) {
    std::vector<LatticePoint> stuck(30000, LatticePoint{-123, 4567});
    const std::vector<std::int64_t> steps(stuck.size(), 89);
    TempDir dir;
    const std::string old = dir.Write("old", "the old particles");
    const struct {
        std::string path;
        int writesLeft;  // before a full disk; -1 never
        std::string message;
    } cases[] = {
        {dir.Path("missing/c.txt"), -1, "Cannot create file " + dir.Path("missing/c.txt")},
        {old, 0, "Stream write error"},
        {old, 2, "Stream write error"},
    };
    for (const auto& c : cases) {
        for (const bool csv : {false, true}) {
            SCOPED_TRACE(c.path + (csv ? " csv" : " text") + " after " +
                         std::to_string(c.writesLeft) + " writes");
            writesLeft = c.writesLeft < 0 ? std::numeric_limits<int>::max() : c.writesLeft;
            try {
                if (csv)
                    SaveCoordsCsv(c.path, stuck, steps, &FailingLater);
                else
                    SaveCoordsText(c.path, stuck, &FailingLater);
                ADD_FAILURE() << "reported success";
            } catch (const Exception& e) {
                EXPECT_EQ(e.what(), c.message);
            }
            EXPECT_EQ(ReadWholeFile(old), "the old particles");
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path("")), {}), 1)
                << "no partial file left";
        }
    }
}

}  // namespace
}  // namespace kelvane::render
