#pragma once
// The broken model files of tests/data/malformed and what reading each one gives: the readers'
// message for those that fail, nothing for those read as far as the format allows. Shared by the
// lumo-cli suite and the desktop program's open command.

#include <QString>

namespace lumo::test {

inline const QString MalformedDir = QStringLiteral(LUMO_TEST_DATA_DIR "/malformed/");

// Broken files and the message reading them gives ("%1" stands for the file's path).
struct TBrokenFile {
    const char* File;
    const char* Message;
};

inline const TBrokenFile BrokenFiles[] = {
    {"empty.lmo", "Error reading XML around line 1: Missing or unrecognized XML header"},
    {"garbage.lmo", "Error reading XML around line 2: A tag expected instead of text"},
    {"header-only.lmo", "Nepoznan format datoteke \"%1\""},
    {"wrong-root.lmo", "Nepoznan format datoteke \"%1\""},
    {"truncated-in-tag.lmo", "Error reading XML around line 82: Unterminated tag \"<SCAL\""},
    {"truncated-before-end.lmo", "Error reading XML around line 374: Missing tag \"</ATTRIBUTE>\""},
    {"huge-number.lmo", "Error reading XML around line 4: \"99999999999999999999\" is not a valid "
                        "integer value in \"ROUNDING\""},
    {"value-code-out-of-range.lmo", "Error reading XML around line 4: Value code \"9\" of rule 4 "
                                    "in \"LOW\" of attribute \"Y\" is outside its scale"},
    {"option-value-out-of-range.lmo", "Error reading XML around line 5: Value code \"7\" of "
                                      "option 1 of attribute \"A\" is outside its scale"},
    {"empty.lif", "Nepoznan format datoteke \"%1\""},
    {"garbage.lif", "Unrecognized section"},
    {"wrong-first-section.lif", "Nepoznan format datoteke \"%1\""},
    {"unknown-section.lif", "Error reading LIF around line 108: Unrecognized section \"XYZ\""},
    {"huge-number.lif", "Error reading LIF around line 114: \"99999999999999999999\" is not a "
                        "valid integer value"},
    {"attribute-out-of-range.lif",
     "Error reading LIF around line 114: No attribute 77 can have a function"},
    {"value-out-of-range.lif",
     "Error reading LIF around line 131: Value 9 is outside the scale of \"NAKUP\""},
    {"empty.xml", "Nepoznan format datoteke \"%1\""},
    {"garbage.xml", "Error reading XML around line 2: A tag expected instead of text"},
    {"wrong-root.xml", "Error reading XML around line 375: Missing tag"},
    {"truncated.xml", "Error reading XML around line 428: Missing tag \"</RULE>\""},
    {"unknown-function.xml", "Nepoznana funkcija \"NIC\""},
    {"wrong-input-list.xml", "Neustrezen seznam parametrov funkcije \"CENA\": \"NAKUP\""},
    {"unknown-value.xml", "Neznana vrednost atributa \"AVTO\": \"nobeden\""},
};

/// The expected message of a broken file, its path filled in.
inline QString BrokenFileMessage(const TBrokenFile& AFile) {
    const QString message = QString::fromUtf8(AFile.Message);
    return message.contains(QStringLiteral("%1"))
               ? message.arg(MalformedDir + QString::fromUtf8(AFile.File))
               : message;
}

// Files the readers take as far as the format allows (rule tables of another length are cut or
// left undefined; undecodable bytes become replacement characters; the legacy format has no end
// mark, so a cut file is a shorter model).
inline const char* const ToleratedFiles[] = {
    "rules-too-short.lmo", "rules-too-long.lmo",  "invalid-utf8.lmo",
    "nul-bytes.lmo",       "rules-too-short.lif", "rules-too-long.lif",
    "invalid-utf8.lif",    "truncated.lif",       "invalid-utf8.xml",
};

} // namespace lumo::test
