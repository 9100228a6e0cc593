// The package's zip archive: the same bytes for the same entries on every run, whatever the
// time zone, and an archive that another zip reader (Python's) reads back whole, in order,
// with the fixed time and file mode.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/RunZorvin.h"
#include "app/ZipWriter.h"
#include "support/Shell.h"

namespace zorvin {
namespace {

std::vector<ZipEntry> package() {
    std::string page(200000, '\0');
    for (std::size_t i = 0; i < page.size(); ++i) {
        page[i] = static_cast<char>("<html>gap\xD7\x92\n"[i % 13]);
    }
    return {{"imsmanifest.xml", "<?xml version=\"1.0\"?>\n<manifest/>\n"},
            {"zorvin.html", page},
            {"empty.txt", ""},
            {"folder/\xD7\x92\xD7\x99\xD7\xA0\xD7\x94.TXT", std::string("\x00\xff\r\n", 4)}};
}

std::string shellOutput(const std::string& command) {
    return test::runShell(command).text;
}

TEST(ZipWriter, SameEntriesGiveTheSameBytesInEveryTimeZone) {
    ASSERT_TRUE(canWriteZip());
    const char* before = std::getenv("TZ");
    const std::string saved = before != nullptr ? before : "";
    ::setenv("TZ", "Asia/Jerusalem", 1);
    ::tzset();
    const std::vector<std::uint8_t> first = zipArchive(package());
    ::setenv("TZ", "Pacific/Kiritimati", 1);
    ::tzset();
    const std::vector<std::uint8_t> second = zipArchive(package());
    if (before != nullptr) {
        ::setenv("TZ", saved.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
    EXPECT_EQ(first, second);
    // Deflated: the page is far smaller in the archive than on its own.
    EXPECT_LT(first.size(), package()[1].data.size() / 4);
}

TEST(ZipWriter, AnotherReaderFindsEveryEntryInOrderWithTheFixedTimeAndMode) {
    const test::Sandbox box;
    const std::vector<std::uint8_t> bytes = zipArchive(package());
    const std::string zip = box.io("package.zip");
    std::ofstream(zip, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Name, time, mode, size and a digest of the contents of each entry, checked by Python's
    // zipfile (testzip reads every entry and checks its CRC).
    const std::string script =
        "import zipfile,hashlib,sys\n"
        "z=zipfile.ZipFile(sys.argv[1])\n"
        "assert z.testzip() is None\n"
        "for i in z.infolist():\n"
        "  print(i.filename, i.date_time, oct(i.external_attr>>16), i.compress_type, "
        "i.file_size, hashlib.sha256(z.read(i)).hexdigest()[:16])\n";
    box.write(box.io("list.py"), script);
    const std::string listing =
        shellOutput("python3 '" + box.io("list.py") + "' '" + zip + "' 2>&1");
    std::string expected;
    for (const ZipEntry& e : package()) {
        box.write(box.io("entry"), e.data);
        const std::string digest = shellOutput("sha256sum '" + box.io("entry") + "' | cut -c1-16");
        expected += e.name + " (1980, 1, 1, 0, 0, 0) 0o100644 8 " + std::to_string(e.data.size()) +
                    " " + digest;
    }
    EXPECT_EQ(listing, expected);
}

TEST(ZipWriter, TwoEntriesOfOneNameAreRefused) {
    EXPECT_THROW((void)zipArchive({{"a.txt", "1"}, {"a.txt", "2"}}), ZipError);
}

}  // namespace
}  // namespace zorvin
