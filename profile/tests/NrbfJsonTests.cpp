/*
 * Turns typed JSON texts into values and prints them back, directly and by way of the binary
 * writer and reader, then checks how malformed texts are refused. The round trips compare printed
 * JSON, so a change in kind, number or entry order shows up as a text difference. The refusals are
 * matched by a fragment of the message, which leaves the rest of the wording free.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "profile/NrbfJson.h"
#include "profile/NrbfReader.h"
#include "profile/NrbfWriter.h"
#include "profile/tests/NrbfTestData.h"

namespace Tollvane {
namespace {

using engine::Json;

TEST(NrbfJson, TypedFormRoundTripsEveryKind) {
    const char* texts[] = {
        R"("text")",
        R"({"int32":-2147483648})",
        R"({"int64":9223372036854775807})",
        R"({"float":0.10000000149011612})",
        R"({"float":"NaN"})",
        R"({"float":"-Infinity"})",
        R"({"bytes":"00ff10"})",
        R"({"dictionary":[["b",{"int32":1}],["a","x"],["z",{"bytes":""}]]})",
        R"({"dictionary":[]})",
    };
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        const Json j = Json::parse(t);
        const NrbfValue v = NrbfJson::FromJson(j);
        // Compared with the parsed text printed again, not with t itself, so spacing and number
        // spelling play no part.
        EXPECT_EQ(NrbfJson::ToJson(v).dump(), j.dump());
        // ...and through the byte form.
        EXPECT_EQ(NrbfJson::ToJson(NrbfReader::Read(NrbfWriter::Write(v))).dump(), j.dump());
    }
    const auto d = std::get<NrbfDictionary>(
        NrbfJson::FromJson(Json::parse(R"({"dictionary":[["a","1"],["b","2"]]})")));
    // The JSON carries neither number; they come out as two adds to an empty dictionary would
    // leave them.
    EXPECT_EQ(d.Version(), 2);
    EXPECT_EQ(d.HashSize(), 3);
}

TEST(NrbfJson, MalformedInputSaysWhatAndWhere) {
    struct Case {
        const char* text;
        const char* says;
    };
    // The numbers lie outside their types: 2147483648 is INT32_MAX + 1, 18446744073709551615 needs
    // an unsigned 64 bits, and 1e39 exceeds the largest float, about 3.4e38.
    const Case cases[] = {
        {R"(12)", "value: expected a string or an object"},
        {R"({"int32": 2147483648})", "int32 out of range"},
        {R"({"int32": 1.5})", "int32 needs an integer"},
        {R"({"int64": 18446744073709551615})", "int64 out of range"},
        {R"({"float": 1e39})", "float out of range"},
        {R"({"bytes": "0G"})", "only 0-9 and a-f"},
        {R"({"double": 1})", "unknown kind \"double\""},
        {R"({"dictionary": [["a", 1]]})", "dictionary entry 0 (\"a\")"},
        {R"({"dictionary": [["a", "1"], ["a", "2"]]})", "dictionary entry 1: duplicate key \"a\""},
        {R"({"dictionary": [["a"]]})", "dictionary entry 0: expected"},
        {R"({"dictionary": [["a", {"dictionary": []}]]})", "unknown kind \"dictionary\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            NrbfJson::FromJson(Json::parse(c.text));
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace Tollvane
