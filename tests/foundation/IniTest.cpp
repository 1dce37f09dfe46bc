/*
 * Tests the text helpers and CIni, from splitting strings up to reading protected files from disk.
 * ParseText turns text into named sections of key and value records; ParseFileData first tries to
 * open the bytes as a container and then parses what it has; the constructor finds the file and
 * feeds it in. Dump flattens the result to one string, so a table can state the expected outcome.
 * The file tests change process-wide settings of FileUtils, Host and the working folder, and put
 * them back afterwards.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/Container.h"
#include "foundation/ContainerKey.h"
#include "foundation/Ini.h"
#include "foundation/StringUtil.h"
#include "plat/system/FileUtils.h"
#include "plat/system/Host.h"

#include "TempDir.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Every section as "name:[k=>v,k=>v][...]", sections in name order, records in file order.
std::string Dump(const CIni& ini) {
    std::string out;
    for (const auto& [name, section] : ini.GetSections()) {
        out += name + ":";
        for (const CRecord& record : section.GetRecords()) {
            out += "[";
            bool first = true;
            // Pairs come out in key order, not in file order: "name=First, url=first,
            // icon=first.png" is dumped with icon first.
            for (const auto& [key, value] : record.Pairs()) {
                out += (first ? "" : ",") + key + "=>" + value;
                first = false;
            }
            out += "]";
        }
        out += "\n";
    }
    return out;
}

Bytes Seal(const std::string& text) { return Crypt::SealContainer(text, Crypt::ContainerKey()); }

}  // namespace

TEST(StringUtil, IsNotSpaceAndTrim) {
    for (char c : {' ', '\t', '\n', '\r'}) EXPECT_FALSE(fund::IsNotSpace(c)) << int(c);
    // Only blank, tab, line feed and carriage return count as space. Vertical tab, form feed and
    // the zero byte do not, so Trim keeps them at the ends of a text.
    for (char c : {'a', '\v', '\f', '\0', '{', ','}) EXPECT_TRUE(fund::IsNotSpace(c)) << int(c);
    EXPECT_EQ(fund::Trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(fund::Trim(" \r\n\t"), "");
    EXPECT_EQ(fund::Trim(""), "");
    EXPECT_EQ(fund::Trim("\va\f"), "\va\f");
}

TEST(StringUtil, Split) {
    struct Case {
        std::string text;
        std::string delimiter;
        std::vector<std::string> pieces;
    };
    // A piece that is empty before trimming is dropped, but one that becomes empty through
    // trimming is kept: "a,,b" gives two pieces and "a, ,b" gives three. For the same reason a
    // blank line ending in a carriage return survives as "". An empty delimiter returns the whole
    // text as one piece.
    const Case cases[] = {
        {"a,b,c", ",", {"a", "b", "c"}},
        {"a,,b", ",", {"a", "b"}},
        {",a,", ",", {"a"}},
        {"a, ,b", ",", {"a", "", "b"}},
        {" a ,\tb\t", ",", {"a", "b"}},
        {"", ",", {}},
        {",,,", ",", {}},
        {"   ", ",", {""}},
        {"x::y::::z::", "::", {"x", "y", "z"}},
        {"line1\r\n\r\nline2\n", "\n", {"line1", "", "line2"}},
        {"abc", "", {"abc"}},
    };
    for (const Case& c : cases) {
        // The old entry must be gone afterwards, so Split has to clear the result before filling
        // it.
        std::vector<std::string> result = {"stale"};
        EXPECT_EQ(fund::Split(c.text, c.delimiter, result), static_cast<int>(c.pieces.size()))
            << c.text;
        EXPECT_EQ(result, c.pieces) << c.text;
    }
}

TEST(RecordText, ParseTable) {
    struct Case {
        const char* what;
        std::string text;
        std::string dump;
    };
    // A line ending in a brace opens a section, and a closing brace alone on its line stores it,
    // so a section that is never closed is lost. A closing brace with nothing open stores an empty
    // section with an empty name, shown as ":". Inside a section, a line that is not blank becomes
    // a record even without a pair, and so does a second opening line. The zero byte case gives
    // its length of 17, because a string built from the literal alone would end at that byte.
    const Case cases[] = {
        {"example",
         "Info{\nversion=3\n}\nGames{\nname=First, url=first, icon=first.png\n"
         "name=Second, url=second, icon=second.png\n}\n",
         "Games:[icon=>first.png,name=>First,url=>first][icon=>second.png,name=>Second,url=>second]"
         "\n"
         "Info:[version=>3]\n"},
        {"blank before the brace", "Info {\nv=1\n}", "Info:[v=>1]\n"},
        {"text after the brace opens nothing", "Info{ x\nv=1\n}", ":\n"},
        {"later section of a name wins", "A{\nx=1\n}\nA{\ny=2\n}", "A:[y=>2]\n"},
        {"empty and blank pieces", "S{\na = 1 ,, b=2 , c\n}", "S:[a=>1,b=>2]\n"},
        {"value keeps later equals signs", "S{\nname=a=b\n}", "S:[name=>a=b]\n"},
        {"repeated key in a line", "S{\nk=1,k=2\n}", "S:[k=>2]\n"},
        {"unclosed last section is lost", "A{\nx=1\n}\nB{\ny=2\n", "A:[x=>1]\n"},
        {"section that never closes", "A{\nx=1\ny=2", ""},
        {"close with no open section", "}\n", ":\n"},
        {"line without pairs is an empty record", "S{\njust text\n\nk=v\n}", "S:[][k=>v]\n"},
        {"text outside sections is ignored", "hello\nk=v\nS{\na=1\n}\ntrailing", "S:[a=>1]\n"},
        {"carriage returns and indentation", "  S{\r\n\r\n\t a = b c \r\n  }  \r\n",
         "S:[a=>b c]\n"},
        {"brace inside a section is a record", "S{\nT{\nk=v\n}\n}", ":\nS:[][k=>v]\n"},
        {"only a brace opens an unnamed section", "{\nk=v\n}", ":\n"},
        {"empty key", "S{\n=v\n}", "S:[=>v]\n"},
        {"zero byte ends the text", std::string("S{\nk=v\n}\0T{\nq=1\n}", 17), "S:[k=>v]\n"},
        {"empty text", "", ""},
    };
    for (const Case& c : cases) {
        CIni ini;
        ini.ParseText(c.text.data(), c.text.size());
        EXPECT_EQ(Dump(ini), c.dump) << c.what;

        // The same text read from its protected form.
        CIni sealed;
        // True means that the bytes opened as a container. The dump must then match the one from
        // the plain text.
        EXPECT_TRUE(sealed.ParseFileData(Seal(c.text))) << c.what;
        EXPECT_EQ(Dump(sealed), c.dump) << c.what << " (protected)";
    }
}

TEST(RecordText, ToIntAndToString) {
    CIni ini;
    const std::string text =
        "S{\nv=12abc, w=abc, x=-7, y=+5, z=99999999999, m=-99999999999, e=, s=-, h=0x1F, "
        "t=3 4\n}";
    ini.ParseText(text.data(), text.size());
    CSection* section = ini.GetSection("S");
    ASSERT_NE(section, nullptr);
    CRecord* record = section->First();
    ASSERT_NE(record, nullptr);
    struct Case {
        const char* key;
        int value;
    };
    // The number is read from the start, with an optional sign, up to the first character that is
    // not a digit: "12abc" gives 12 and "0x1F" gives 0. Values outside the int range stop at
    // INT_MAX or INT_MIN. An absent key gives 0, so it cannot be told from a stored zero.
    const Case cases[] = {{"v", 12}, {"w", 0}, {"x", -7}, {"y", 5}, {"z", INT_MAX}, {"m", INT_MIN},
                          {"e", 0},  {"s", 0}, {"h", 0},  {"t", 3}, {"absent", 0}};
    for (const Case& c : cases) EXPECT_EQ(record->ToInt(c.key), c.value) << c.key;
    EXPECT_EQ(record->ToString("t"), "3 4");
    // "e=" stores an empty value, which looks the same as an absent key when read this way.
    EXPECT_EQ(record->ToString("e"), "");
    EXPECT_EQ(record->ToString("absent"), "");
}

TEST(RecordText, FirstNextAndLookup) {
    CIni ini;
    const std::string text = "Games{\nn=1\nn=2\nn=3\n}\nEmpty{\n}";
    ini.ParseText(text.data(), text.size());
    // Lookup is by the exact name: case matters, and the argument is not trimmed.
    EXPECT_EQ(ini.GetSection("games"), nullptr);
    EXPECT_EQ(ini.GetSection("Games "), nullptr);
    CSection* empty = ini.GetSection("Empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->First(), nullptr);
    EXPECT_EQ(empty->Next(), nullptr);

    CSection* games = ini.GetSection("Games");
    ASSERT_NE(games, nullptr);
    // The section itself holds the reading position. The second pass shows that First() starts
    // again after the end was reached, and the repeated Next() calls show that the position stays
    // at the end.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<int> seen;
        for (CRecord* r = games->First(); r != nullptr; r = games->Next())
            seen.push_back(r->ToInt("n"));
        EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(games->Next(), nullptr);
        EXPECT_EQ(games->Next(), nullptr);
    }
}

TEST(RecordText, HostileInputParsesSafely) {
    // A megabyte-long record line and a megabyte of braces.
    std::string longLine = "S{\nk=" + std::string(1 << 20, 'x') + "\n}";
    CIni ini;
    ini.ParseText(longLine.data(), longLine.size());
    ASSERT_NE(ini.GetSection("S"), nullptr);
    // The whole value must arrive, so no fixed line limit may apply.
    EXPECT_EQ(ini.GetSection("S")->First()->ToString("k").size(), 1u << 20);

    std::string braces(1 << 20, '{');
    // The braces are a single line that opens a section, and as nothing closes it, nothing is
    // stored. The section S from the text before is gone too, so ParseText replaces the old
    // contents.
    ini.ParseText(braces.data(), braces.size());
    EXPECT_TRUE(ini.GetSections().empty());

    // Text without any zero byte, in a buffer of exactly its own size.
    std::vector<char> exact = {'S', '{', '\n', 'a', '=', '1', '\n', '}'};
    // No terminating zero follows the last brace, so the parser has to stop at the given size and
    // still treat the unfinished last line as a line.
    ini.ParseText(exact.data(), exact.size());
    EXPECT_EQ(Dump(ini), "S:[a=>1]\n");
}

TEST(RecordText, FileDataThatIsNotAValidContainer) {
    struct Case {
        const char* what;
        Bytes bytes;
        std::string dump;
    };
    const std::string plain = "S{\nk=v\n}\n";  // 9 bytes: not a multiple of 8, left as is
    Bytes damaged = Seal("S{\nk=v\n}\n");
    // Changes one bit in the first block, which garbles the start of the text once it is
    // deciphered.
    damaged[3] ^= 0x10;
    const Case cases[] = {
        {"plain text of an odd length is read as it is", Bytes(plain.begin(), plain.end()),
         "S:[k=>v]\n"},
        {"empty file", Bytes{}, ""},
        {"one byte", Bytes{'}'}, ":\n"},
        {"seven bytes", Bytes{'A', '{', '\n', 'x', '=', '1', '}'}, ""},
        {"damaged container gives garbage, not the section", damaged, ""},
        {"eight zero bytes", Bytes(8, 0), ""},
    };
    for (const Case& c : cases) {
        CIni ini;
        // False reports only that the bytes were no valid container. The text is parsed all the
        // same, as the odd-length case shows by still giving its section.
        EXPECT_FALSE(ini.ParseFileData(c.bytes)) << c.what;
        // An empty dump here means that no exact result is expected. Input made of whole blocks
        // has been deciphered into garbage that may parse to anything, so the test asks only that
        // the named sections are absent.
        if (c.dump.empty()) {
            EXPECT_EQ(ini.GetSection("S"), nullptr) << c.what;
            EXPECT_EQ(ini.GetSection("A"), nullptr) << c.what;
        } else {
            EXPECT_EQ(Dump(ini), c.dump) << c.what;
        }
    }
}

TEST(RecordText, ReadsProtectedFilesByPathAndResourceName) {
    // A missing catalogue is normal; keep the notice out of the test.
    const bool oldNotify = plat::FileUtils::isPopupNotify();
    plat::FileUtils::setPopupNotify(false);
    TempDir dir;
    const std::string text = "Info{\nversion=7\n}\n";
    // The suffix ".cpt" belongs to the file on disk only; the caller asks for "zzz.txt". Names are
    // joined straight to dir.path(), which therefore has to end in a slash.
    dir.write("zzz.txt.cpt", Seal(text));

    CIni byPath((dir.path() + "zzz.txt").c_str());
    ASSERT_NE(byPath.GetSection("Info"), nullptr);
    EXPECT_EQ(byPath.GetSection("Info")->First()->ToInt("version"), 7);

    // The plain file beside it is never read.
    dir.write("plain.txt", Bytes(text.begin(), text.end()));
    // Only "plain.txt.cpt" would be opened, and it does not exist, so the object stays empty.
    CIni plainOnly((dir.path() + "plain.txt").c_str());
    EXPECT_TRUE(plainOnly.GetSections().empty());

    CIni missing((dir.path() + "missing.txt").c_str());
    EXPECT_TRUE(missing.GetSections().empty());

    ASSERT_EQ(::mkdir((dir.path() + "normal").c_str(), 0700), 0);
    dir.write("normal/package.txt.cpt", Seal("Pkg{\nid=1\n}"));
    // Root and directory are shared by the whole process, so their old values are kept for the
    // tests that run later.
    const std::string oldRoot = plat::FileUtils::resourceRoot();
    const std::string oldDirectory = plat::FileUtils::resourceDirectory();
    plat::FileUtils::setResourceRoot(dir.path());
    plat::FileUtils::setResourceDirectory("normal/");
    CIni resource("package.txt");
    // No file with "-hd" in its name was written. The section is still found, so the lookup falls
    // back to "package.txt.cpt".
    CIni highDefinition("package-hd.txt");
    // Restored before the checks below, because a failing ASSERT leaves the test at once and would
    // skip anything after it.
    plat::FileUtils::setResourceRoot(oldRoot);
    plat::FileUtils::setResourceDirectory(oldDirectory);
    plat::FileUtils::setPopupNotify(oldNotify);
    ASSERT_NE(resource.GetSection("Pkg"), nullptr);
    EXPECT_EQ(resource.GetSection("Pkg")->First()->ToInt("id"), 1);
    ASSERT_NE(highDefinition.GetSection("Pkg"), nullptr);
    EXPECT_EQ(highDefinition.GetSection("Pkg")->First()->ToInt("id"), 1);
}

TEST(RecordText, DriveLetterPathIsNotAResourceName) {
    // "x:..." is taken as it is, so it opens relative to the working folder, while the same
    // name resolved as a resource would look under the resource root.
    TempDir dir;
    ASSERT_EQ(::mkdir((dir.path() + "normal").c_str(), 0700), 0);
    dir.write("x:cat.txt.cpt", Seal("Here{\nk=1\n}"));
    // The two files differ in their section name, so the section found tells which of them was
    // opened.
    dir.write("normal/x:cat.txt.cpt", Seal("Resource{\nk=1\n}"));
    const std::string oldRoot = plat::FileUtils::resourceRoot();
    const std::string oldDirectory = plat::FileUtils::resourceDirectory();
    const std::filesystem::path oldFolder = std::filesystem::current_path();
    plat::FileUtils::setResourceRoot(dir.path());
    plat::FileUtils::setResourceDirectory("normal/");
    // A relative name is resolved against the working folder, so that has to be the temporary
    // folder while the file is read. It is changed back right after, before TempDir goes out of
    // scope.
    std::filesystem::current_path(dir.path());
    CIni ini("x:cat.txt");
    std::filesystem::current_path(oldFolder);
    plat::FileUtils::setResourceRoot(oldRoot);
    plat::FileUtils::setResourceDirectory(oldDirectory);
    EXPECT_NE(ini.GetSection("Here"), nullptr);
    EXPECT_EQ(ini.GetSection("Resource"), nullptr);
}

TEST(RecordText, ADamagedFileIsLoggedOnceAndAMissingOneNotAtAll) {
    const bool oldNotify = plat::FileUtils::isPopupNotify();
    plat::FileUtils::setPopupNotify(false);
    std::vector<std::string> lines;
    // The handler keeps a reference to lines, so it must be removed before that vector is
    // destroyed at the end of the test.
    plat::Host::setLogHandler(
        [&lines](const std::string&, const std::string& line) { lines.push_back(line); });
    TempDir dir;
    Bytes damaged = Seal("Info{\nversion=7\n}\n");
    damaged[5] ^= 0x01;
    dir.write("damaged.txt.cpt", damaged);
    dir.write("good.txt.cpt", Seal("Info{\nversion=7\n}\n"));

    // The missing and the intact file are read first, so that the check below can ask for no lines
    // at all before the damaged one adds its own.
    const CIni missing((dir.path() + "missing.txt").c_str());
    const CIni good((dir.path() + "good.txt").c_str());
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // vector.
    EXPECT_TRUE(lines.empty()) << lines.front();
    const CIni bad((dir.path() + "damaged.txt").c_str());
    plat::Host::setLogHandler(nullptr);
    plat::FileUtils::setPopupNotify(oldNotify);
    // An ASSERT, as the checks below read lines[0]. The exact count also catches a second message
    // for the same file.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(dir.path() + "damaged.txt.cpt"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("not a valid container"), std::string::npos) << lines[0];
}
