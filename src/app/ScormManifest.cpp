/*
 * Builds the XML text of a package manifest from a PackageManifest, in memory and without side
 * effects. manifestXml checks the identifier, pass mark and entries first, then appends the
 * document piece by piece: an organization with an item for each entry, followed by a resource for
 * each entry. Items and resources are tied together by identifiers that end in the same number, so
 * both loops must number alike. Titles and addresses go through xmlText, while passage names are
 * percent-coded by queryValue before that.
 */
#include "app/ScormManifest.h"

#include <initializer_list>
#include <stdexcept>

namespace zorvin {

namespace {

// The content-packaging form's limit of a title, in characters.
constexpr std::size_t kTitleChars = 200;

bool isAsciiLetter(char c) {
    // Plain range tests do not depend on the locale, and bytes above 0x7F, negative where char is
    // signed, simply fail them.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isNameChar(char c) {
    return isAsciiLetter(c) || isAsciiDigit(c) || c == '.' || c == '_' || c == '-';
}

// Text for XML content or a quoted attribute: the five marked characters escaped, characters
// that XML 1.0 forbids left out, at most kTitleChars characters, cut between characters.
std::string xmlText(std::string_view text, std::size_t maxChars) {
    std::string out;
    std::size_t chars = 0;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // UTF-8 bytes of the form 10xxxxxx continue a character and are not counted: "é" is C3 A9,
        // where C3 adds one to chars and A9 is only copied.
        const bool continuation = (c & 0xC0) == 0x80;
        if (!continuation) {
            // Tested only where a new character begins, so the last one counted already has all
            // its bytes in out.
            if (chars == maxChars) {
                break;
            }
            // Skipped before the count, so a dropped character uses up none of the limit. Tabs and
            // line breaks go as well.
            if (c < 0x20 || c == 0x7F) {
                continue;
            }
            ++chars;
        }
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += static_cast<char>(c);
        }
    }
    return out;
}

// A passage name in an address's query: everything but unreserved characters percent-coded.
std::string queryValue(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        // Unsigned, because a negative char would give a negative index into kHex.
        const auto c = static_cast<unsigned char>(ch);
        if (isAsciiLetter(ch) || isAsciiDigit(ch) || ch == '-' || ch == '.' || ch == '_' ||
            ch == '~') {
            out += ch;
        } else {
            out += '%';
            // High half first: a space, 0x20, becomes "%20", and "é" becomes "%C3%A9".
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace

bool isPackageIdentifier(std::string_view text) {
    // The emptiness test comes first because text[0] must exist for the last one.
    if (text.empty() || text.size() > 200 || !(isAsciiLetter(text[0]) || text[0] == '_')) {
        return false;
    }
    for (const char c : text) {
        if (!isNameChar(c)) {
            return false;
        }
    }
    return true;
}

std::string packageIdentifierFrom(std::string_view text) {
    std::string id;
    // At most 190 bytes are taken, which leaves room within the 200 that isPackageIdentifier
    // allows: with a "_" put in front here and the "zorvin-" that packageManifest adds, the
    // longest is 190 + 1 + 7 = 198.
    for (const char c : text.substr(0, std::min<std::size_t>(text.size(), 190))) {
        // Works byte by byte, so a two-byte UTF-8 letter becomes "__".
        id += isNameChar(c) ? c : '_';
    }
    // "2nd test" has become "2nd_test" and now gets "_2nd_test"; empty text gives "_".
    if (id.empty() || !(isAsciiLetter(id[0]) || id[0] == '_')) {
        id.insert(0, "_");
    }
    return id;
}

std::string entryAddress(const PackageManifest& manifest, std::size_t index) {
    // at() throws std::out_of_range for an index past the last entry.
    return manifest.page + "?passage=" + queryValue(manifest.entries.at(index).passageName);
}

std::string manifestXml(const PackageManifest& manifest) {
    // This check is what lets the identifier go into the attributes below unescaped: no character
    // it accepts has a meaning in XML.
    if (!isPackageIdentifier(manifest.identifier)) {
        throw std::invalid_argument("the identifier \"" + manifest.identifier +
                                    "\" is not one: letters, digits, \".\", \"_\" and \"-\", "
                                    "beginning with a letter");
    }
    if (manifest.masteryScore && (*manifest.masteryScore < 0 || *manifest.masteryScore > 100)) {
        throw std::invalid_argument("the pass mark must be 0 to 100");
    }
    if (manifest.entries.empty()) {
        throw std::invalid_argument("a package holds at least one passage");
    }
    const std::string& id = manifest.identifier;
    std::string x;
    // The pieces of each line appended in turn, without temporaries.
    const auto put = [&x](std::initializer_list<std::string_view> pieces) {
        for (const std::string_view piece : pieces) {
            x += piece;
        }
    };
    put({"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"});
    put({"<manifest identifier=\"", id, "\" version=\"1.0\"\n"});
    put({"          xmlns=\"http://www.imsproject.org/xsd/imscp_rootv1p1p2\"\n"});
    put({"          xmlns:adlcp=\"http://www.adlnet.org/xsd/adlcp_rootv1p2\"\n"});
    put({"          xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"});
    put(
        {"          xsi:schemaLocation=\"http://www.imsproject.org/xsd/imscp_rootv1p1p2 "
         "imscp_rootv1p1p2.xsd http://www.imsglobal.org/xsd/imsmd_rootv1p2p1 "
         "imsmd_rootv1p2p1.xsd http://www.adlnet.org/xsd/adlcp_rootv1p2 adlcp_rootv1p2.xsd\">\n"});
    put({"  <metadata>\n", "    <schema>ADL SCORM</schema>\n",
         "    <schemaversion>1.2</schemaversion>\n", "  </metadata>\n"});
    // The default must equal the identifier of the organization on the next line.
    put({"  <organizations default=\"", id, "-org\">\n"});
    put({"    <organization identifier=\"", id, "-org\">\n"});
    put({"      <title>", xmlText(manifest.title, kTitleChars), "</title>\n"});
    const std::string mastery =
        manifest.masteryScore ? std::to_string(*manifest.masteryScore) : std::string();
    for (std::size_t i = 0; i < manifest.entries.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        put({"      <item identifier=\"", id, "-item-", n, "\" identifierref=\"", id, "-sco-", n,
             "\">\n"});
        put({"        <title>", xmlText(manifest.entries[i].title, kTitleChars), "</title>\n"});
        // Without a pass mark the element is left out; a mark of 0 is still written.
        if (manifest.masteryScore) {
            put({"        <adlcp:masteryscore>", mastery, "</adlcp:masteryscore>\n"});
        }
        put({"      </item>\n"});
    }
    put({"    </organization>\n", "  </organizations>\n", "  <resources>\n"});
    const std::string page = xmlText(manifest.page, 2000);
    for (std::size_t i = 0; i < manifest.entries.size(); ++i) {
        // Has to give the same number as in the item loop: entry 0 is "-item-1" there, and its
        // identifierref "-sco-1" names the resource written here.
        const std::string n = std::to_string(i + 1);
        put({"    <resource identifier=\"", id, "-sco-", n,
             "\" type=\"webcontent\" adlcp:scormtype=\"sco\" href=\"",
             xmlText(entryAddress(manifest, i), 2000), "\">\n"});
        put({"      <file href=\"", page, "\"/>\n", "    </resource>\n"});
    }
    put({"  </resources>\n", "</manifest>\n"});
    return x;
}

}  // namespace zorvin
