// The calculation sheet: the digest in its title block against the standard
// SHA-256 vectors, the sheet's figure rule, the title block of every page,
// and the sheet of both bundled examples against golden files.
//
// The golden files analysis/tests/golden/<example>.sheet.html are each
// example's sheet with the inline drawing (<svg>...</svg>) left out: the
// drawing has its own digest in report_digests.txt. After a deliberate change
// to the sheet, rewrite them from a native build, from the top of the tree,
// with MORVEL_WRITE_GOLDEN=1 build/analysis/tests/morvel_analysis_test
// --gtest_filter='CalculationSheet.*', and read the diff before committing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "description/wall_input.hpp"
#include "earth_pressure/wall_analysis.hpp"
#include "reports/calculation_sheet.hpp"
#include "reports/float_text.hpp"
#include "reports/sha256_digest.hpp"
#include "reports/sheet_pages.hpp"

namespace {

using morvel_wall::CalculationSheet;
using morvel_wall::SheetFigure;
using morvel_wall::Sha256Hex;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string SheetOf(const std::string& text) {
    morvel_wall::WallInput input;
    morvel_wall::WallAnalysis analysis;
    std::string error;
    EXPECT_TRUE(morvel_wall::ReadWallInputText(text, "wall", input, error)) << error;
    EXPECT_TRUE(morvel_wall::AnalyseWall(input, analysis, error)) << error;
    return CalculationSheet(input, analysis, text);
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(CalculationSheet, DigestIsSha256) {
    struct Case {
        std::string bytes;
        const char* hex;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmno"
         "pqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        // Lengths about the block and padding boundaries (55 bytes leave
        // room for the length in the last block, 56 do not).
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(65, 'a'), "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
        {std::string(120, 'a'), "2f3d335432c70b580af0e8e1b3674a7c020d683aa5f73aaaedfdc55af904c21c"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        EXPECT_EQ(Sha256Hex(c.bytes), c.hex);
    }
}

TEST(CalculationSheet, FiguresHaveFourSignificantDigits) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {129.39984, "129.4"}, {541.6666, "541.7"},  {1.5, "1.5"},         {1.0 / 3.0, "0.3333"},
        {0.08632, "0.08632"}, {9.99961, "10"},      {9.9994, "9.999"},    {12345.6, "12346"},
        {1591.9, "1592"},     {-0.08632, "-0.08632"}, {0.0, "0"},         {-0.0, "0"},
        {3e-17, "0"},         {-4e-8, "0"},         {0.00012345, "0.000123"},
        {static_cast<double>(2.8f), "2.8"},        {1000000.4, "1000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(SheetFigure(c.value), c.text);
    }
}

// Every page carries the whole title block: the fields of the description,
// the tool, the digest of the bytes read and its own "n of m".
TEST(CalculationSheet, TitleBlockOnEveryPage) {
    const std::string text = ReadFile(MORVEL_SHEET_WALL);
    const std::string sheet = SheetOf(text);
    const std::size_t pages = Count(sheet, "<div class=\"page");
    ASSERT_GT(pages, 1u);
    for (std::size_t p = 1; p <= pages; ++p) {
        EXPECT_EQ(Count(sheet, "<span class=\"sheet-number\">" + std::to_string(p) + " of " +
                                   std::to_string(pages) + "</span>"),
                  1u)
            << "page " << p;
    }
    const std::string fields[] = {
        "<span class=\"l\">Project</span>Riverside Road widening, retaining wall RW-3</td>",
        "<span class=\"l\">Wall</span>5 m cantilever wall, level backfill, seismic check with "
        "members</td>",
        "<span class=\"l\">Date</span>2026-12-19</td>",
        "<span class=\"l\">By</span>A. Designer</td>",
        "<span class=\"l\">Checked</span>B. Checker</td>",
        "<span class=\"l\">Tool</span>morvel-wall " + std::to_string(MORVEL_VERSION_MAJOR) + "." +
            std::to_string(MORVEL_VERSION_MINOR) + "." + std::to_string(MORVEL_VERSION_PATCH) +
            "</td>",
        "<span class=\"digest\">" + Sha256Hex(text) + "</span>"};
    for (const std::string& field : fields) EXPECT_EQ(Count(sheet, field), pages) << field;

    // Absent fields are blank, and text from the user is escaped.
    std::string other = text;
    other.replace(other.find("\"Project\""), std::string("\"Project\": \"Riverside Road widening, "
                                                         "retaining wall RW-3\",")
                                                 .size(),
                  "");
    other.replace(other.find("A. Designer"), 11, "<b>A & B</b>");
    const std::string plain = SheetOf(other);
    const std::size_t plainPages = Count(plain, "<div class=\"page");
    EXPECT_EQ(Count(plain, "<span class=\"l\">Project</span></td>"), plainPages);
    EXPECT_EQ(Count(plain, "<span class=\"l\">By</span>&lt;b&gt;A &amp; B&lt;/b&gt;</td>"), plainPages);
    EXPECT_EQ(plain.find("<b>A"), std::string::npos);
}

// A long table is split between pages with its head and heading repeated,
// every row once and in order, never between the rows of one check; a
// landscape block has a page of its own.
TEST(CalculationSheet, PagesSplitTablesBetweenChecks) {
    morvel_wall::SheetBlock table;
    table.heading = "Checks";
    table.table = true;
    table.columns = {{"Check", 90}, {"Result", 92}};
    for (int k = 0; k < 150; ++k) {
        table.rows.push_back("<tr><td>row " + std::to_string(k) + "</td><td></td></tr>");
        table.rowHeights.push_back(5);
        // Rows in threes: a check and the two rows that carry it on.
        table.rowJoined.push_back(k % 3 != 0);
    }
    morvel_wall::SheetBlock drawing;
    drawing.heading = "Drawing";
    drawing.landscape = true;
    drawing.rows = {"<div>picture</div>"};
    drawing.rowHeights = {100};
    const std::string html = morvel_wall::PaginatedSheet({}, {table, drawing});

    const std::size_t pages = Count(html, "<div class=\"page");
    ASSERT_GE(pages, 4u);
    EXPECT_EQ(Count(html, "<div class=\"page landscape\""), 1u);
    EXPECT_EQ(Count(html, "<h3>Checks</h3>"), 1u);
    EXPECT_EQ(Count(html, "<h3>Checks (continued)</h3>"), pages - 2);
    EXPECT_EQ(Count(html, "<thead>"), pages - 1);
    std::size_t at = 0;
    for (int k = 0; k < 150; ++k) {
        const std::size_t row = html.find("<tr><td>row " + std::to_string(k) + "</td>", at);
        ASSERT_NE(row, std::string::npos) << k;
        // A page break falls before a check's first row only.
        const std::size_t page = html.rfind("<div class=\"page", row);
        if (k % 3 != 0) {
            EXPECT_LT(page, at) << "row " << k << " begins a page";
        }
        at = row;
    }
    EXPECT_LT(at, html.find("<div class=\"page landscape\""));
}

// The sheet of each example without its drawing, byte for byte; the sheet
// holds no script, no external resource, and no figure that is not one.
TEST(CalculationSheet, ExamplesGiveTheRecordedSheets) {
    for (const char* name : {"cantilever-wall", "cantilever-wall-seismic"}) {
        SCOPED_TRACE(name);
        const std::string sheet =
            SheetOf(ReadFile(std::string(MORVEL_WALL_EXAMPLES "/") + name + ".json"));
        EXPECT_EQ(Count(sheet, "<svg"), 1u);
        const std::size_t from = sheet.find("<svg");
        const std::size_t to = sheet.find("</svg>\n", from);
        ASSERT_NE(to, std::string::npos);
        const std::string text = sheet.substr(0, from) + sheet.substr(to + 7);
        for (const char* absent : {"<script", "http:", "https:", "src=", "NaN", "Infinity", "e+", "e-0"}) {
            EXPECT_EQ(text.find(absent), std::string::npos) << absent;
        }
        const std::string golden = std::string(MORVEL_STABILITY_GOLDEN "/") + name + ".sheet.html";
        if (std::getenv("MORVEL_WRITE_GOLDEN") != nullptr) {
            std::ofstream(golden, std::ios::binary) << text;
        }
        EXPECT_EQ(text, ReadFile(golden));
    }
}

}  // namespace
