/*
 * Runs the binary reader and writer over streams that .NET wrote and over hand-made ones. Scalar
 * streams must read to known values and write back to the same bytes, while streams of unsupported
 * types must fail with an NrbfError that names a record and a byte offset. Later tests cut, flip
 * and forge streams to pin down the limits on lengths, sharing and nesting. The tests take their
 * bytes from ReadData or StreamBuilder and depend on no order among themselves, since the case
 * lists at namespace scope are never changed.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>

#include "profile/NrbfReader.h"
#include "profile/NrbfWriter.h"
#include "profile/tests/NrbfTestData.h"

namespace Tollvane {
namespace {

using testing::ReadData;
using testing::StreamBuilder;

struct Stream {
    const char* file;
    NrbfScalar expected;
};

// The text with NUL characters passes its length, 25, because a string built from the bare literal
// would stop at the first NUL and hold just "some".
const Stream Scalars[] = {
    {"rt_int32_min.bin", int32_t{INT32_MIN}},
    {"rt_int32_max.bin", int32_t{INT32_MAX}},
    {"rt_int64_min.bin", int64_t{INT64_MIN}},
    {"rt_int64_max.bin", int64_t{INT64_MAX}},
    {"rt_single_min.bin", -FLT_MAX},
    {"rt_single_max.bin", FLT_MAX},
    {"rt_string_empty.bin", std::string()},
    {"rt_string_c.bin", std::string("c")},
    {"rt_string_nihao.bin", std::string("\xe4\xbd\xa0\xe5\xa5\xbd")},
    {"rt_string_nulchars.bin", std::string("some\0data\0with\0null\0chars", 25)},
    {"settings_bytes_2020.bin", Bytes{0x20, 0x20}},
    {"settings_bytes_4040.bin", Bytes{0x40, 0x40}},
};

TEST(NrbfReader, DotNetScalarStreamsReadToTheirValuesAndWriteBackIdentically) {
    for (const auto& s : Scalars) {
        SCOPED_TRACE(s.file);
        const auto bytes = ReadData(s.file);
        const NrbfValue v = NrbfReader::Read(bytes);
        // The table holds NrbfScalar and the reader returns NrbfValue, two different types, so the
        // visitor takes out the held alternative and wraps it again for the comparison.
        const NrbfValue expected = std::visit([](auto&& x) -> NrbfValue { return x; }, s.expected);
        EXPECT_EQ(v, expected);
        // Byte equality also pins what the value can't show, such as the header fields and object
        // ids.
        EXPECT_EQ(NrbfWriter::Write(v), bytes);
    }
}

TEST(NrbfReader, DotNetDictionariesFromStringReadWithVersionAndHashSize) {
    {
        auto v = NrbfReader::Read(ReadData("rt_dict_string_string_a1_b2.bin"));
        auto& d = std::get<NrbfDictionary>(v);
        using E = NrbfDictionary::Entry;
        EXPECT_EQ(d.Entries(), (std::vector<E>{{"a", std::string("1")}, {"b", std::string("2")}}));
        EXPECT_EQ(d.Version(), 2);
        EXPECT_EQ(d.HashSize(), 3);
    }
    {
        auto v = NrbfReader::Read(ReadData("sharplearning_dict_string_int_netfx45.bin"));
        auto& d = std::get<NrbfDictionary>(v);
        // Stops the test here on a wrong count, since the loop below indexes five entries.
        ASSERT_EQ(d.Count(), 5);
        const auto entries = d.Entries();
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(entries[i].first, "Test" + std::to_string(i + 1));
            EXPECT_EQ(entries[i].second, NrbfScalar(int32_t{i}));
        }
        // Five adds give version 5. The fourth entry does not fit into three buckets, so the table
        // had grown to 7.
        EXPECT_EQ(d.Version(), 5);
        EXPECT_EQ(d.HashSize(), 7);
    }
}

// .NET's layout for Dictionary<string, object> of two strings is its Dictionary<string, string>
// stream with the value type renamed (same length) and the pair's value member typed Object.
std::vector<uint8_t> AsStringToObject(std::vector<uint8_t> b) {
    // Overwrites in place, so from and to must have equal length. std::copy returns the position
    // after the replacement, and the next search goes on from there.
    auto replaceAll = [&](const std::string& from, const std::string& to) {
        for (auto it = b.begin();
             (it = std::search(it, b.end(), from.begin(), from.end())) != b.end();)
            it = std::copy(to.begin(), to.end(), it);
    };
    // The leading "],[" ties the match to the second type argument, so the key type and the
    // comparer's own argument stay System.String.
    replaceAll("],[System.String, mscorlib", "],[System.Object, mscorlib");
    // 3 and 5 are the lengths of the two names, and the last two bytes are the members' types: 1
    // for string, 2 for object. Just the value's byte changes.
    replaceAll(std::string("\x03key\x05value\x01\x01", 12),
               std::string("\x03key\x05value\x01\x02", 12));
    return b;
}

TEST(NrbfWriter, DictionaryOfStringToObjectIsLaidOutAsDotNetLaysIt) {
    const auto dotnet = AsStringToObject(ReadData("rt_dict_string_string_a1_b2.bin"));
    NrbfDictionary d;
    d.Add("a", std::string("1"));
    d.Add("b", std::string("2"));
    // The values are both strings, yet the expected stream says Object: the writer does not narrow
    // the value type to what the entries happen to hold.
    EXPECT_EQ(NrbfWriter::Write(NrbfValue(d)), dotnet);
    EXPECT_EQ(NrbfReader::Read(dotnet), NrbfValue(d));
}

TEST(NrbfWriter, DictionaryOfEveryKindReadsBackTheSame) {
    NrbfDictionary d;
    d.Add("globalversion", int32_t{0});
    d.Add("version", int64_t{-5});
    d.Add("blob", Bytes{1, 2, 3});
    d.Add("f", 0.25f);
    d.Add("s", std::string("\xd0\xbf\xd1\x80\xd0\xb8"));
    d.Add("empty", Bytes{});
    d.Remove("f");
    d.Add("after", Bytes(300, 0xAB));  // reuses the removed slot
    const Bytes stream = NrbfWriter::Write(NrbfValue(d));
    const NrbfValue back = NrbfReader::Read(stream);
    EXPECT_EQ(back, NrbfValue(d));
    // Writing the value that was read must give the same bytes, which catches a loss that a
    // comparison of two values might not notice.
    EXPECT_EQ(NrbfWriter::Write(back), stream);
    // Slots 0 to 2 hold the first three keys. "f" had slot 3, so the key added after its removal
    // comes out there, ahead of "s".
    EXPECT_EQ(std::get<NrbfDictionary>(back).Entries()[3].first, "after");

    // Never added to: three members and no pairs; once added to and emptied: an empty array.
    for (NrbfDictionary e : {NrbfDictionary(), [] {
                                 // Adding allocates buckets that Remove keeps, so this dictionary
                                 // is empty with a hash size of 3, where the default one has 0.
                                 NrbfDictionary x;
                                 x.Add("k", 1);
                                 x.Remove("k");
                                 return x;
                             }()}) {
        const Bytes s = NrbfWriter::Write(NrbfValue(e));
        EXPECT_EQ(NrbfReader::Read(s), NrbfValue(e));
    }
}

TEST(NrbfReader, StreamsOfOtherTypesAreRejectedNamingRecordAndOffset) {
    struct Case {
        const char* file;
        const char* record;
        size_t offset;
        const char* says;
    };
    // The header takes 17 bytes, one for the record type and four for each of its four integers,
    // so offset 17 is the first record after it.
    const Case cases[] = {
        {"rt_dict_int_int_empty.bin", "SystemClassWithMembersAndTypes", 17, "not from string"},
        {"rt_dict_int_int_cap4.bin", "SystemClassWithMembersAndTypes", 17, "not from string"},
        {"rt_arraylist_5_7_9.bin", "SystemClassWithMembersAndTypes", 17,
         "System.Collections.ArrayList"},
        {"tvarney_primitives.bin", "BinaryLibrary", 17, "outside the system library"},
        {"tvarney_primitive_arrays.bin", "BinaryLibrary", 17, "outside the system library"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            NrbfReader::Read(ReadData(c.file));
            ADD_FAILURE() << "accepted";
        } catch (const NrbfError& e) {
            EXPECT_EQ(e.Record(), c.record);
            EXPECT_EQ(e.Offset(), c.offset);
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("at byte " + std::to_string(c.offset)),
                      std::string::npos);
        }
    }
}

// Holds streams the reader accepts as well as ones it rejects, so the damage done below also
// reaches the paths that end in an error.
const char* AllFiles[] = {"rt_int32_min.bin",
                          "rt_int64_max.bin",
                          "rt_single_min.bin",
                          "rt_string_nihao.bin",
                          "rt_string_nulchars.bin",
                          "settings_bytes_2020.bin",
                          "rt_dict_string_string_a1_b2.bin",
                          "sharplearning_dict_string_int_netfx45.bin",
                          "rt_dict_int_int_cap4.bin",
                          "rt_arraylist_5_7_9.bin",
                          "tvarney_primitives.bin",
                          "tvarney_primitive_arrays.bin"};

TEST(NrbfReader, EveryTruncationIsAnErrorNeverACrash) {
    for (const char* f : AllFiles) {
        SCOPED_TRACE(f);
        const auto full = ReadData(f);
        // Takes the proper prefixes, from zero bytes to one short of the full length. Even the
        // longest must throw, because a whole stream ends in the MessageEnd byte.
        for (size_t n = 0; n < full.size(); ++n) {
            // A copy of exactly n bytes, so the sanitizers see any read past its end.
            const std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<long>(n));
            EXPECT_THROW(NrbfReader::Read(cut), NrbfError) << "length " << n;
        }
    }
}

TEST(NrbfReader, FlippedBitsGiveAnErrorOrAValueNeverACrash) {
    for (const char* f : AllFiles) {
        SCOPED_TRACE(f);
        const auto full = ReadData(f);
        int rejected = 0;
        for (size_t i = 0; i < full.size(); ++i) {
            for (int bit = 0; bit < 8; ++bit) {
                auto flipped = full;
                // No value is expected for a flip, since one inside a text or a number may leave a
                // valid stream with another value. An NrbfError counts as a refusal; another
                // exception type, such as bad_alloc from an unchecked length, fails the test.
                flipped[i] ^= static_cast<uint8_t>(1 << bit);
                try {
                    const NrbfValue v = NrbfReader::Read(flipped);
                    // Whatever reads must also write.
                    (void)NrbfWriter::Write(v);
                } catch (const NrbfError&) {
                    ++rejected;
                } catch (const std::exception& e) {
                    ADD_FAILURE() << "byte " << i << " bit " << bit << ": " << e.what();
                }
            }
        }
        // Guards the loop itself: a reader that accepted all the damage would pass the checks
        // above.
        EXPECT_GT(rejected, 0);
    }
}

TEST(NrbfReader, HostileLengthsAreCheckedBeforeAnyAllocation) {
    struct Case {
        const char* what;
        std::vector<uint8_t> stream;
        // Holds "record" or "stream" where the fault belongs to no known record type.
        const char* record;
        const char* says;
    };
    // The prefix FF FF FF FF 07 carries seven bits a byte: 28 ones, then 7 << 28, which gives 2^31
    // - 1. With FF as the fifth byte the continuation bit is still set, and the prefix is refused
    // for that. The object array can't be judged by the bytes left, as a single null-run record of
    // five bytes stands for 2^31 - 1 elements. The shorter run claims three nulls for an array of
    // two.
    const Case cases[] = {
        {"string claiming 2 GiB",
         StreamBuilder().Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07).bytes,
         "BinaryObjectString", "stream ends"},
        {"length prefix over five bytes",
         StreamBuilder().Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).bytes,
         "BinaryObjectString", "bad length prefix"},
        {"byte array claiming 2 GiB",
         StreamBuilder().Header().U8(15).I32(1).I32(INT32_MAX).U8(2).U8(1).End().bytes,
         "ArraySinglePrimitive", "do not fit"},
        {"object array of 2^31-1 nulls",
         StreamBuilder().Header().U8(16).I32(1).I32(INT32_MAX).U8(14).I32(INT32_MAX).End().bytes,
         "ArraySingleObject", "array of objects"},
        {"null run longer than its array",
         StreamBuilder().Header().U8(16).I32(1).I32(2).U8(13).U8(3).End().bytes,
         "ArraySingleObject", "overrun"},
        {"class claiming 2^31-1 members",
         StreamBuilder().Header().U8(4).I32(1).Lps("System.Int32").I32(INT32_MAX).End().bytes,
         "SystemClassWithMembersAndTypes", "do not fit"},
        {"negative array length", StreamBuilder().Header().U8(15).I32(1).I32(-1).U8(2).End().bytes,
         "ArraySinglePrimitive", "negative"},
        {"bytes after the end", StreamBuilder().Header().U8(6).I32(1).Lps("x").End().U8(0).bytes,
         "MessageEnd", "follow the end"},
        {"format version 2.0",
         StreamBuilder().U8(0).I32(1).I32(-1).I32(2).I32(0).U8(6).I32(1).Lps("x").End().bytes,
         "SerializationHeader", "format version"},
        {"root names nothing", StreamBuilder().Header(7).U8(6).I32(1).Lps("x").End().bytes,
         "SerializationHeader", "names no object"},
        {"the same id twice",
         StreamBuilder().Header().U8(6).I32(1).Lps("x").U8(6).I32(1).Lps("y").End().bytes,
         "BinaryObjectString", "used twice"},
        {"unknown record", StreamBuilder().Header().U8(0x30).End().bytes, "record",
         "unknown record"},
        {"no message end", StreamBuilder().Header().U8(6).I32(1).Lps("x").bytes, "stream",
         "before the MessageEnd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            NrbfReader::Read(c.stream);
            ADD_FAILURE() << "accepted";
        } catch (const NrbfError& e) {
            EXPECT_EQ(e.Record(), c.record) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST(NrbfReader, SharedValuesResolveButCannotExpandPastTheStream) {
    // .NET writes an object seen before as a reference to it, forwards or backwards.
    StreamBuilder shared;
    // Entry 0 defines the string as object 50, entry 1 points back to it, and entry 2 points ahead
    // to object 60, which comes after the dictionary.
    shared.Header().Dictionary(3, [](StreamBuilder& b, int i) {
        if (i == 0)
            b.U8(6).I32(50).Lps("same");
        else
            b.U8(9).I32(i == 1 ? 50 : 60);
    });
    // An array of two bytes: id 60, length 2, element type 2 for bytes, then the contents 7 and 8.
    shared.U8(15).I32(60).I32(2).U8(2).U8(7).U8(8).End();
    const auto d = std::get<NrbfDictionary>(NrbfReader::Read(shared.bytes));
    using E = NrbfDictionary::Entry;
    EXPECT_EQ(d.Entries(),
              (std::vector<E>{
                  {"k0", std::string("same")}, {"k1", std::string("same")}, {"k2", Bytes{7, 8}}}));

    // A thousand entries naming one 64 KiB array would copy 64 MiB out of a 90 KiB stream.
    StreamBuilder bomb;
    bomb.Header().Dictionary(1000, [](StreamBuilder& b, int) { b.U8(9).I32(60); });
    // 1000 references to 65536 bytes would make 65,536,000 bytes, so the reader has to weigh the
    // total of the copies and not just the size of the one array.
    bomb.U8(15).I32(60).I32(65536).U8(2);
    // Appends the array's contents as 65536 zero bytes, so the stream is well formed and the
    // expansion is what gets it refused.
    bomb.bytes.resize(bomb.bytes.size() + 65536);
    bomb.End();
    try {
        NrbfReader::Read(bomb.bytes);
        ADD_FAILURE() << "accepted";
    } catch (const NrbfError& e) {
        // The error names the record of the copied array, not the dictionary that refers to it.
        EXPECT_EQ(e.Record(), "ArraySinglePrimitive");
        EXPECT_NE(std::string(e.what()).find("expand"), std::string::npos) << e.what();
    }
}

TEST(NrbfReader, DeepNestingIsRejectedNotRecursedInto) {
    StreamBuilder b;
    b.Header();
    // Each turn opens an array of one element, and that element is the array of the next turn; the
    // null record after the loop fills the innermost. The stream is complete, so depth is the
    // ground for refusal, and a reader that recursed 10000 levels could run out of stack.
    for (int i = 0; i < 10000; ++i) b.U8(16).I32(i + 1).I32(1);
    b.U8(10).End();
    try {
        NrbfReader::Read(b.bytes);
        ADD_FAILURE() << "accepted";
    } catch (const NrbfError& e) {
        EXPECT_NE(std::string(e.what()).find("nest deeper"), std::string::npos) << e.what();
    }
}

TEST(NrbfReader, AcceptsOlderFrameworkNamesAndTheCoreComparer) {
    // The a1_b2 dictionary as .NET 2.0 names it, and with .NET Core's string comparer.
    auto b = ReadData("rt_dict_string_string_a1_b2.bin");
    std::string s(b.begin(), b.end());
    // "Version=" has eight characters, so at + 8 is the major version. Changing it removes the
    // match, which ends the loop, and keeps the text length, so the length prefixes stay valid.
    for (size_t at; (at = s.find("Version=4.0.0.0")) != std::string::npos;) s[at + 8] = '2';
    const std::vector<uint8_t> older(s.begin(), s.end());
    EXPECT_EQ(std::get<NrbfDictionary>(NrbfReader::Read(older)).Count(), 2);

    // Replace the comparer record's class name (both places) by a shorter one; the lengths are
    // rewritten, so rebuild the stream around them.
    const std::string oldName =
        "System.Collections.Generic.GenericEqualityComparer`1[[System.String, mscorlib, "
        "Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
    const std::string newName = "System.Collections.Generic.NonRandomizedStringEqualityComparer";
    std::string t(b.begin(), b.end());
    // The old name has 146 characters, which takes two prefix bytes: 0x92 is 18 with the
    // continuation bit set, and 0x01 adds 128.
    const std::string oldLps = std::string("\x92\x01", 2) + oldName;
    // The new name's 62 characters stay below 128, so one byte holds the length.
    const std::string newLps = std::string(1, static_cast<char>(newName.size())) + newName;
    // Prefix and name are replaced together; a shorter name under the old prefix would make the
    // reader take the bytes after it as text.
    for (size_t at; (at = t.find(oldLps)) != std::string::npos;)
        t.replace(at, oldLps.size(), newLps);
    const std::vector<uint8_t> core(t.begin(), t.end());
    EXPECT_EQ(std::get<NrbfDictionary>(NrbfReader::Read(core)).Count(), 2);
}

}  // namespace
}  // namespace Tollvane
