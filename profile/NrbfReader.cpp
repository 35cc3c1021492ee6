/*
 * Decodes a .NET binary serialization stream into a single store value, in two passes. Parser
 * checks the records and files strings, classes and arrays in a table by object id, leaving
 * references as bare ids because they may point forward. Interpreter then starts at the root id,
 * resolves those ids and accepts just the shapes the store keeps. Parsing must finish before
 * interpretation starts. Faults in either pass surface as NrbfError with the record kind and its
 * byte offset.
 */
#include "profile/NrbfReader.h"

#include <cctype>
#include <cstring>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// [SECTION] Record parsing: the stream becomes a table of objects by id.
// [SECTION] Interpretation: the root object becomes one of the store's values.

namespace Tollvane {

// The base class is initialised before the members, so the message is built from record before
// record_ moves it away.
NrbfError::NrbfError(std::string record, size_t offset, const std::string& what)
    : std::runtime_error("NRBF " + record + " at byte " + std::to_string(offset) + ": " + what),
      record_(std::move(record)),
      offset_(offset) {}

namespace {

// The values are the type bytes found in the stream. A byte without an entry here, such as 18,
// ends in ReadRecord's unknown record error.
enum RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

// Serves error messages alone, so an unknown type gets a general word and does not fail.
const char* RecordName(uint8_t type) {
    switch (type) {
        case SerializedStreamHeader:
            return "SerializationHeader";
        case ClassWithId:
            return "ClassWithId";
        case SystemClassWithMembers:
            return "SystemClassWithMembers";
        case ClassWithMembers:
            return "ClassWithMembers";
        case SystemClassWithMembersAndTypes:
            return "SystemClassWithMembersAndTypes";
        case ClassWithMembersAndTypes:
            return "ClassWithMembersAndTypes";
        case BinaryObjectString:
            return "BinaryObjectString";
        case BinaryArray:
            return "BinaryArray";
        case MemberPrimitiveTyped:
            return "MemberPrimitiveTyped";
        case MemberReference:
            return "MemberReference";
        case ObjectNull:
            return "ObjectNull";
        case MessageEnd:
            return "MessageEnd";
        case BinaryLibrary:
            return "BinaryLibrary";
        case ObjectNullMultiple256:
            return "ObjectNullMultiple256";
        case ObjectNullMultiple:
            return "ObjectNullMultiple";
        case ArraySinglePrimitive:
            return "ArraySinglePrimitive";
        case ArraySingleObject:
            return "ArraySingleObject";
        case ArraySingleString:
            return "ArraySingleString";
        case MethodCall:
            return "MethodCall";
        case MethodReturn:
            return "MethodReturn";
        default:
            return "record";
    }
}

// The values run from 0 to 7 without a gap, which lets ReadRecord validate a type byte with one
// comparison against BtPrimitiveArray.
enum BinaryType : uint8_t {
    BtPrimitive = 0,
    BtString = 1,
    BtObject = 2,
    BtSystemClass = 3,
    BtClass = 4,
    BtObjectArray = 5,
    BtStringArray = 6,
    BtPrimitiveArray = 7,
};

// The value 4 is absent, so a range check would not do; PrimType validates through PrimName
// instead.
enum Prim : uint8_t {
    PBoolean = 1,
    PByte = 2,
    PChar = 3,
    PDecimal = 5,
    PDouble = 6,
    PInt16 = 7,
    PInt32 = 8,
    PInt64 = 9,
    PSByte = 10,
    PSingle = 11,
    PTimeSpan = 12,
    PDateTime = 13,
    PUInt16 = 14,
    PUInt32 = 15,
    PUInt64 = 16,
};

// Null marks an invalid type. Other callers append the result to a string, so they must pass a
// type that PrimType has already accepted.
const char* PrimName(uint8_t p) {
    switch (p) {
        case PBoolean:
            return "Boolean";
        case PByte:
            return "Byte";
        case PChar:
            return "Char";
        case PDecimal:
            return "Decimal";
        case PDouble:
            return "Double";
        case PInt16:
            return "Int16";
        case PInt32:
            return "Int32";
        case PInt64:
            return "Int64";
        case PSByte:
            return "SByte";
        case PSingle:
            return "Single";
        case PTimeSpan:
            return "TimeSpan";
        case PDateTime:
            return "DateTime";
        case PUInt16:
            return "UInt16";
        case PUInt32:
            return "UInt32";
        case PUInt64:
            return "UInt64";
        default:
            return nullptr;
    }
}

// Bytes of a fixed-size primitive; 0 for the variable ones (Char, Decimal).
size_t PrimSize(uint8_t p) {
    switch (p) {
        case PBoolean:
        case PByte:
        case PSByte:
            return 1;
        case PInt16:
        case PUInt16:
            return 2;
        case PInt32:
        case PUInt32:
        case PSingle:
            return 4;
        case PDouble:
        case PInt64:
        case PUInt64:
        case PTimeSpan:
        case PDateTime:
            return 8;
        default:
            return 0;
    }
}

// ReadRecord recurses for nested records, so this bounds the call stack. A top-level record has
// depth 0, depth 64 still passes and 65 fails. References are not followed while parsing and add
// no depth.
constexpr int MaxDepth = 64;

// For a Char, bits holds the UTF-8 bytes with the lead byte lowest. A Decimal is read past and
// leaves bits at 0.
struct PrimValue {
    uint8_t type = 0;
    uint64_t bits = 0;  // little-endian value of the fixed-size kinds
};

// What a member or array element holds. A run of nulls stays one slot with a count, so a tiny
// record cannot blow up into millions of slots; as a result, slot positions in an object array
// need not match element positions. Runs are refused in class members, where slots and members do
// line up.
struct Slot {
    enum Kind { Null, NullRun, Primitive, Ref } kind = Null;
    int32_t id = 0;     // Ref
    int64_t count = 1;  // NullRun
    PrimValue prim;     // Primitive
};

// prim is set for primitives and primitive arrays, className for system classes; the other kinds
// carry no extra data.
struct MemberType {
    uint8_t binaryType = 0;
    uint8_t prim = 0;
    std::string className;
};

// members[i], types[i] and slots[i] of a node of this class describe the same member, so the lists
// must keep one order and length.
struct ClassInfo {
    std::string name;
    std::vector<std::string> members;
    std::vector<MemberType> types;
};

// An object from the stream with its own copy of the data. The record type and offset are kept so
// that the second pass can still say where a bad object started.
struct Node {
    enum Kind { String, Class, PrimArray, ObjArray } kind = String;
    uint8_t record = 0;
    size_t offset = 0;
    std::string text;         // String
    int32_t classId = 0;      // Class: id of the record that carries its ClassInfo
    std::vector<Slot> slots;  // Class members, ObjArray elements
    uint8_t prim = 0;         // PrimArray
    Bytes raw;                // PrimArray
    int64_t length = 0;       // arrays
    bool singleDimension = true;
    MemberType element;  // ObjArray of a BinaryArray record
};

// Walks the stream once from front to back and fills objects_ and classes_. Reads go through
// bounds checks that keep pos_ at or below the stream size. current_ and recordStart_ describe the
// record being read and feed the error messages. The tables do not change after Parse returns, so
// the node pointers given out by Find stay good as long as the parser lives.
class Parser {
public:
    explicit Parser(std::span<const uint8_t> in) : in_(in) {}

    // Returns the root id without checking that such an object exists; the interpreter does that.
    // The loop ends because ReadRecord consumes at least the type byte or throws.
    int32_t Parse() {
        ParseHeader();
        for (;;) {
            if (pos_ >= in_.size())
                throw NrbfError("stream", pos_, "ends before the MessageEnd record");
            // The end marker is taken here and not in ReadRecord, which treats it as an object cut
            // short.
            if (in_[pos_] == MessageEnd) {
                ++pos_;
                break;
            }
            // The slot can be dropped, because the object is already in objects_; nulls,
            // references and bare primitives are refused at top level.
            Slot s = ReadRecord(0, Context::TopLevel);
            (void)s;
        }
        if (pos_ != in_.size())
            throw NrbfError(
                "MessageEnd", pos_ - 1,
                std::to_string(in_.size() - pos_) + " bytes follow the end of the stream");
        return rootId_;
    }

    // Null for an id that no object in the stream carries, which a reference may well name.
    const Node* Find(int32_t id) const {
        auto it = objects_.find(id);
        return it == objects_.end() ? nullptr : &it->second;
    }
    // Valid for Class nodes alone, whose classId was checked or registered during parsing; on
    // other nodes at() throws.
    const ClassInfo& Info(const Node& n) const { return classes_.at(n.classId); }

private:
    // Where a record stands decides what is allowed. Null runs need Element, typed primitives need
    // Element or ObjectMember, and at TopLevel nulls and references are refused.
    enum class Context { TopLevel, Member, ObjectMember, Element };

    // ---- bounded primitive reads ----
    void Need(size_t n, const char* what) {
        // Compares with the bytes left instead of adding n to pos_, so a huge n cannot overflow
        // the sum.
        if (n > in_.size() - pos_)
            throw NrbfError(RecordName(current_), recordStart_,
                            std::string("stream ends at byte ") + std::to_string(in_.size()) +
                                " while reading " + what);
    }
    uint8_t U8(const char* what) {
        Need(1, what);
        return in_[pos_++];
    }
    // Assembles n bytes, at most 8, lowest first and independent of the host's byte order: 2C 01
    // 00 00 gives 300. With n at 0 it reads nothing and returns 0, which ReadPrim relies on for
    // ASCII characters.
    uint64_t Fixed(size_t n, const char* what) {
        Need(n, what);
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i) v |= static_cast<uint64_t>(in_[pos_ + i]) << (8 * i);
        pos_ += n;
        return v;
    }
    int32_t I32(const char* what) { return static_cast<int32_t>(Fixed(4, what)); }
    [[noreturn]] void Fail(const std::string& what) const {
        throw NrbfError(RecordName(current_), recordStart_, what);
    }
    // Refusing negatives here lets callers cast the result to an unsigned size without wrapping.
    int32_t Count(const char* what) {
        int32_t n = I32(what);
        if (n < 0) Fail(std::string("negative ") + what + " " + std::to_string(n));
        return n;
    }
    std::string Lps(const char* what) {
        // 7-bit encoded length, at most 5 bytes, fitting a non-negative int32.
        uint32_t len = 0;
        // Seven bits per byte, lowest group first, with the top bit meaning that more follow. AC
        // 02 gives 44 + (2 << 7) = 300.
        for (int i = 0;; ++i) {
            uint8_t b = U8(what);
            // The fifth byte supplies bits 28 to 30, so just its low three bits may be set. The
            // mask also covers the continuation bit, which makes this the last possible byte and
            // caps the length at INT32_MAX.
            if (i == 4 && (b & 0xF8) != 0) Fail(std::string("bad length prefix of ") + what);
            len |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
        }
        // Checked before the string is built, so a false length cannot cause a large allocation.
        Need(len, what);
        std::string s(reinterpret_cast<const char*>(in_.data() + pos_), len);
        pos_ += len;
        return s;
    }
    uint8_t PrimType(bool allowVariable) {
        uint8_t p = U8("a primitive type");
        if (!PrimName(p)) Fail("invalid primitive type " + std::to_string(p));
        // ReadElements divides by the element size, so a size of 0 must not get through for
        // arrays.
        if (!allowVariable && PrimSize(p) == 0)
            Fail(std::string("arrays of ") + PrimName(p) + " are not supported");
        return p;
    }
    PrimValue ReadPrim(uint8_t p) {
        PrimValue v;
        v.type = p;
        if (size_t n = PrimSize(p)) {
            v.bits = Fixed(n, PrimName(p));
        } else if (p == PChar) {
            // One UTF-8 encoded character.
            uint8_t lead = U8("a Char");
            // The lead byte tells how many bytes follow. A byte that cannot start a character,
            // such as 80 or FF, yields the marker 4, which fails below.
            size_t extra = lead < 0x80             ? 0
                           : (lead & 0xE0) == 0xC0 ? 1
                           : (lead & 0xF0) == 0xE0 ? 2
                           : (lead & 0xF8) == 0xF0 ? 3
                                                   : 4;
            if (extra == 4) Fail("invalid UTF-8 in a Char");
            // The following bytes go above the lead byte, so C3 A9 becomes 0xA9C3. An ASCII
            // character has extra at 0 and is just its lead byte.
            v.bits = Fixed(extra, "a Char") << 8 | lead;
        } else {
            (void)Lps("a Decimal");
        }
        return v;
    }

    // ---- records ----
    void ParseHeader() {
        // Sets the error position by hand, since the header does not pass through ReadRecord.
        current_ = SerializedStreamHeader;
        recordStart_ = 0;
        if (U8("the record type") != SerializedStreamHeader)
            Fail("the stream does not start with a serialization header");
        rootId_ = I32("the root id");
        (void)I32("the header id");
        int32_t major = I32("the major version");
        int32_t minor = I32("the minor version");
        if (major != 1 || minor != 0)
            Fail("format version " + std::to_string(major) + "." + std::to_string(minor) +
                 " (only 1.0 is defined)");
        // Register refuses id 0, so a root of 0 could never be found.
        if (rootId_ == 0) Fail("root id 0");
    }

    // Takes ownership of the node under its id. Ids must be unique, or a reference would be
    // ambiguous.
    Node& Register(int32_t id, Node node) {
        if (id == 0) Fail("object id 0");
        auto [it, fresh] = objects_.emplace(id, std::move(node));
        if (!fresh) Fail("object id " + std::to_string(id) + " is used twice");
        return it->second;
    }

    // Reads the data that follows the type bytes for kinds that need it. Callers must have checked
    // bt against the range of BinaryType.
    MemberType ReadMemberTypeExtra(uint8_t bt) {
        MemberType t;
        t.binaryType = bt;
        switch (bt) {
            case BtPrimitive:
            case BtPrimitiveArray:
                // Passes false for a primitive array, so Char and Decimal are refused as its
                // element type but allowed as a single member.
                t.prim = PrimType(bt == BtPrimitive);
                break;
            case BtSystemClass:
                t.className = Lps("a class name");
                break;
            case BtClass:
                t.className = Lps("a class name");
                // The library id is read while building the message, so the error can name it;
                // Fail does not return.
                Fail("member of class \"" + t.className + "\" from library " +
                     std::to_string(I32("a library id")) +
                     ": classes outside the system library are not supported");
            default:
                break;
        }
        return t;
    }

    // One member's value, by its declared type.
    Slot ReadValue(const MemberType& t, int depth, Context ctx) {
        // A primitive member is stored as bare bytes, with no record type byte in front, so it
        // must not go through ReadRecord.
        if (t.binaryType == BtPrimitive) {
            Slot s;
            s.kind = Slot::Primitive;
            s.prim = ReadPrim(t.prim);
            return s;
        }
        // The nested record overwrites both fields. Without restoring them, a later fault in the
        // outer object would be reported at its last nested member.
        const uint8_t saved = current_;
        const size_t savedStart = recordStart_;
        // A member declared as plain object may hold a typed primitive, which the other declared
        // types may not.
        Slot s = ReadRecord(depth + 1, t.binaryType == BtObject ? Context::ObjectMember : ctx);
        current_ = saved;
        recordStart_ = savedStart;
        return s;
    }

    // Pushes one slot per declared type, in declared order, which is what lets the interpreter use
    // a member's index on slots.
    void ReadMembers(Node& node, const ClassInfo& info, int depth) {
        node.slots.reserve(info.types.size());
        for (const auto& t : info.types) node.slots.push_back(ReadValue(t, depth, Context::Member));
    }

    Slot RefTo(int32_t id) {
        Slot s;
        s.kind = Slot::Ref;
        s.id = id;
        return s;
    }

    // Fills the node from node.length and elem, so the caller must set length first. Primitive
    // elements are copied as one block of raw bytes; other elements are records and become slots.
    void ReadElements(Node& node, const MemberType& elem, int depth) {
        if (elem.binaryType == BtPrimitive) {
            node.kind = Node::PrimArray;
            node.prim = elem.prim;
            const size_t size = PrimSize(elem.prim);
            // Divides instead of multiplying, so the test cannot overflow. Three Int32 elements
            // with 10 bytes left fail, since 10 / 4 = 2.
            if (node.length > static_cast<int64_t>((in_.size() - pos_) / size))
                Fail(std::to_string(node.length) + " elements of " + PrimName(elem.prim) +
                     " do not fit in the " + std::to_string(in_.size() - pos_) + " bytes left");
            const size_t n = static_cast<size_t>(node.length) * size;
            node.raw.assign(in_.begin() + static_cast<std::ptrdiff_t>(pos_),
                            in_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
            pos_ += n;
            return;
        }
        node.kind = Node::ObjArray;
        node.element = elem;
        int64_t filled = 0;
        // Counts elements and not slots, because one slot may stand for a whole run of nulls.
        // Nothing is reserved from length, as a few bytes can declare a huge array of nulls.
        while (filled < node.length) {
            const uint8_t saved = current_;
            const size_t savedStart = recordStart_;
            Slot s = ReadRecord(depth + 1, Context::Element);
            current_ = saved;
            recordStart_ = savedStart;
            const int64_t n = s.kind == Slot::NullRun ? s.count : 1;
            // With length 5 and 3 elements filled, a run of 3 fails because 3 > 2.
            if (n > node.length - filled)
                Fail(std::to_string(n) + " nulls overrun the array of " +
                     std::to_string(node.length));
            filled += n;
            node.slots.push_back(s);
        }
    }

    // Reads one record from its type byte on and returns what the enclosing slot should hold.
    // Strings, classes and arrays are registered and come back as a reference, so an object
    // written in place and one named by id look the same to the interpreter. Primitives, nulls and
    // null runs are returned directly. Members and elements recurse into this method with depth +
    // 1.
    Slot ReadRecord(int depth, Context ctx) {
        recordStart_ = pos_;
        current_ = U8("the record type");
        if (depth > MaxDepth) Fail("records nest deeper than " + std::to_string(MaxDepth));
        const bool topLevel = ctx == Context::TopLevel;
        switch (current_) {
            case BinaryObjectString: {
                const size_t at = recordStart_;
                int32_t id = I32("the object id");
                Node n;
                n.kind = Node::String;
                n.record = current_;
                n.offset = at;
                n.text = Lps("the string");
                Register(id, std::move(n));
                return RefTo(id);
            }
            case SystemClassWithMembersAndTypes:
            case ClassWithId: {
                const uint8_t record = current_;
                const size_t at = recordStart_;
                int32_t id = I32("the object id");
                int32_t classId = id;
                if (record == ClassWithId) {
                    // Borrows the member list of an earlier class record. classes_ holds ids of
                    // records that carried their own list, so naming another ClassWithId record
                    // fails here.
                    classId = I32("the metadata id");
                    if (!classes_.count(classId))
                        Fail("metadata id " + std::to_string(classId) +
                             " names no class seen before");
                } else {
                    ClassInfo info;
                    info.name = Lps("the class name");
                    int32_t count = Count("member count");
                    // A member name takes at least its length byte, so a count above the bytes
                    // left cannot be met. Testing it first keeps the loops below from growing
                    // lists for it.
                    if (static_cast<size_t>(count) > in_.size() - pos_)
                        Fail(std::to_string(count) + " members do not fit in the bytes left");
                    for (int32_t i = 0; i < count; ++i)
                        info.members.push_back(Lps("a member name"));
                    // The type bytes of all members come first and their extra data after, hence
                    // two passes. An Int32 member followed by an object member reads as 00 02,
                    // then 08.
                    std::vector<uint8_t> kinds;
                    for (int32_t i = 0; i < count; ++i) {
                        uint8_t bt = U8("a member type");
                        if (bt > BtPrimitiveArray)
                            Fail("invalid member type " + std::to_string(bt));
                        kinds.push_back(bt);
                    }
                    for (uint8_t bt : kinds) info.types.push_back(ReadMemberTypeExtra(bt));
                    // Stored before the members are read, because a nested record may already
                    // refer to this class by its metadata id.
                    if (!classes_.emplace(id, std::move(info)).second)
                        Fail("object id " + std::to_string(id) + " is used twice");
                }
                Node n;
                n.kind = Node::Class;
                n.record = record;
                n.offset = at;
                n.classId = classId;
                // Nested records may add to classes_ while this reference is in use. That works
                // because unordered_map keeps references to its elements valid when it grows; a
                // container that moves its elements would break it.
                ReadMembers(n, classes_.at(classId), depth);
                // Registered after its members, so nested objects enter the table first. A member
                // may still refer back to this object, since references are kept as ids and
                // resolved after parsing.
                Register(id, std::move(n));
                return RefTo(id);
            }
            case ArraySinglePrimitive:
            case ArraySingleObject:
            case ArraySingleString: {
                const uint8_t record = current_;
                Node n;
                n.record = record;
                n.offset = recordStart_;
                int32_t id = I32("the object id");
                n.length = Count("array length");
                MemberType elem;
                if (record == ArraySinglePrimitive) {
                    elem.binaryType = BtPrimitive;
                    elem.prim = PrimType(false);
                } else {
                    elem.binaryType = record == ArraySingleObject ? BtObject : BtString;
                }
                ReadElements(n, elem, depth);
                Register(id, std::move(n));
                return RefTo(id);
            }
            case BinaryArray: {
                Node n;
                n.record = current_;
                n.offset = recordStart_;
                int32_t id = I32("the object id");
                uint8_t shape = U8("the array shape");
                if (shape > 5) Fail("invalid array shape " + std::to_string(shape));
                int32_t rank = I32("the rank");
                if (rank < 1 || rank > 32) Fail("invalid rank " + std::to_string(rank));
                // The running total and the next length both fit in 31 bits, so their 64-bit
                // product cannot overflow before it is tested. Lengths of 50000 by 50000 give
                // 2500000000 and fail.
                int64_t total = 1;
                for (int32_t i = 0; i < rank; ++i) {
                    total *= Count("array length");
                    if (total > std::numeric_limits<int32_t>::max()) Fail("array too large");
                }
                // These shapes carry one lower bound per dimension. The bounds are read to keep
                // pos_ in step and then dropped.
                if (shape >= 3)
                    for (int32_t i = 0; i < rank; ++i) (void)I32("a lower bound");
                n.length = total;
                // Arrays with other shapes or ranks are still parsed, but the interpreter refuses
                // them as byte arrays or as KeyValuePairs.
                n.singleDimension = shape == 0 && rank == 1;
                uint8_t bt = U8("the element type");
                if (bt > BtPrimitiveArray) Fail("invalid element type " + std::to_string(bt));
                MemberType elem = ReadMemberTypeExtra(bt);
                // ReadMemberTypeExtra lets Char and Decimal through for a single primitive, so
                // they must be caught here before ReadElements divides by their size of 0.
                if (bt == BtPrimitive && PrimSize(elem.prim) == 0)
                    Fail(std::string("arrays of ") + PrimName(elem.prim) + " are not supported");
                ReadElements(n, elem, depth);
                Register(id, std::move(n));
                return RefTo(id);
            }
            case MemberPrimitiveTyped: {
                // This record names its own type, which is needed where the slot's declaration
                // does not give one.
                if (ctx != Context::ObjectMember && ctx != Context::Element)
                    Fail("a primitive value outside an object-typed slot");
                Slot s;
                s.kind = Slot::Primitive;
                s.prim = ReadPrim(PrimType(true));
                return s;
            }
            case MemberReference: {
                if (topLevel) Fail("a reference outside any object");
                int32_t id = I32("the referenced id");
                if (id == 0) Fail("reference to id 0");
                // The id is not looked up here, because the object may come later in the stream.
                return RefTo(id);
            }
            case ObjectNull:
                if (topLevel) Fail("a null outside any object");
                return Slot{};
            case ObjectNullMultiple256:
            case ObjectNullMultiple: {
                if (ctx != Context::Element) Fail("a run of nulls outside an array");
                Slot s;
                s.kind = Slot::NullRun;
                // The two record types differ in the width of the count: one byte or a full int32.
                s.count =
                    current_ == ObjectNullMultiple256 ? U8("the null count") : Count("null count");
                // A zero run would leave a slot that stands for no element.
                if (s.count == 0) Fail("a run of zero nulls");
                return s;
            }
            case SerializedStreamHeader:
                Fail("a second serialization header");
            // Parse takes the marker between top-level records, so reaching it here means a member
            // or element was still expected.
            case MessageEnd:
                Fail("the stream ends inside an object");
            case BinaryLibrary:
                (void)I32("the library id");
                // The name is read just to make the message useful.
                Fail("library \"" + Lps("the library name") +
                     "\": classes outside the system library are not supported");
            case ClassWithMembersAndTypes:
                (void)I32("the object id");
                Fail("class \"" + Lps("the class name") +
                     "\": classes outside the system library are not supported");
            case SystemClassWithMembers:
            case ClassWithMembers:
                Fail("classes written without member types are not supported");
            case MethodCall:
            case MethodReturn:
                Fail("remoting messages are not supported");
            default:
                Fail("unknown record type " + std::to_string(current_));
        }
    }

    // A view that is not owned: the bytes must outlive Parse. Nodes hold copies, so the tables do
    // not depend on them afterwards.
    std::span<const uint8_t> in_;
    size_t pos_ = 0;
    size_t recordStart_ = 0;
    uint8_t current_ = 0;
    int32_t rootId_ = 0;
    std::unordered_map<int32_t, Node> objects_;
    std::unordered_map<int32_t, ClassInfo> classes_;
};

// [SECTION] Interpretation

// "Name, mscorlib, Version=x.y.z.w, Culture=neutral, PublicKeyToken=b77a5c561934e089" -> "Name",
// so the generic names of every framework version compare alike.
std::string Normalize(const std::string& name) {
    static const std::string lib = ", mscorlib, Version=";
    static const std::string tail = ", Culture=neutral, PublicKeyToken=b77a5c561934e089";
    std::string out;
    size_t i = 0;
    while (i < name.size()) {
        if (name.compare(i, lib.size(), lib) == 0) {
            size_t j = i + lib.size();
            while (j < name.size() &&
                   (std::isdigit(static_cast<unsigned char>(name[j])) || name[j] == '.'))
                ++j;
            // When the rest differs, nothing is skipped and the text is copied as it stands, so
            // the name then fails to match the expected ones.
            if (name.compare(j, tail.size(), tail) == 0) {
                i = j + tail.size();
                continue;
            }
        }
        out += name[i++];
    }
    return out;
}

// Turns the parsed table into a store value, starting at the root. The descent has a fixed depth,
// from dictionary to pair to scalar, so objects that refer to one another in a circle cannot make
// it loop. Names are compared after Normalize, while messages mostly quote the class name as
// stored. It keeps a reference to the parser, which must outlive it.
class Interpreter {
public:
    // Objects may be shared by reference, so a small stream could name one large array many
    // times; what is copied out is held to a budget of the stream's own size.
    Interpreter(const Parser& p, size_t streamSize) : p_(p), budget_(2 * streamSize + 65536) {}

    NrbfValue Root(int32_t id) {
        const Node* n = p_.Find(id);
        if (!n)
            throw NrbfError("SerializationHeader", 0,
                            "the root id " + std::to_string(id) + " names no object of the stream");
        if (n->kind == Node::Class) {
            const ClassInfo& info = p_.Info(*n);
            // Dictionaries are picked out by name prefix before Scalar, which would refuse them;
            // Dictionary then checks the full type name.
            if (Normalize(info.name).rfind(DictPrefix, 0) == 0) return Dictionary(*n, info);
        }
        return std::visit([](auto&& v) -> NrbfValue { return v; }, Scalar(*n, "the root object"));
    }

private:
    static constexpr const char* DictPrefix = "System.Collections.Generic.Dictionary`2[";

    [[noreturn]] static void Fail(const Node& n, const std::string& what) {
        throw NrbfError(RecordName(n.record), n.offset, what);
    }

    // Turns a slot into its object. This is where a reference to a missing id comes to light, and
    // the error is placed at the object holding the reference.
    const Node& Deref(const Node& from, const Slot& s, const std::string& what) const {
        if (s.kind != Slot::Ref) Fail(from, what + " is null");
        const Node* n = p_.Find(s.id);
        if (!n)
            Fail(from, what + " refers to id " + std::to_string(s.id) + ", which the stream lacks");
        return *n;
    }

    // Looks members up by name, so their order in the stream does not matter. The index fits both
    // info.types and n.slots.
    static int32_t MemberIndex(const Node& n, const ClassInfo& info, const std::string& name) {
        for (size_t i = 0; i < info.members.size(); ++i)
            if (info.members[i] == name) return static_cast<int32_t>(i);
        Fail(n, "class \"" + info.name + "\" lacks the member \"" + name + "\"");
    }

    // Int32, Int64 and Single are the primitives the store keeps; others fail by name. The Int32
    // cast keeps the low 32 bits, so FFFFFFFF reads as -1.
    static NrbfScalar FromPrim(const Node& n, const PrimValue& v, const std::string& what) {
        switch (v.type) {
            case PInt32:
                return static_cast<int32_t>(static_cast<uint32_t>(v.bits));
            case PInt64:
                return static_cast<int64_t>(v.bits);
            case PSingle: {
                uint32_t bits = static_cast<uint32_t>(v.bits);
                float f;
                // Copies the bit pattern instead of converting the number, so 0x3F800000 becomes
                // 1.0.
                std::memcpy(&f, &bits, sizeof f);
                return f;
            }
            default:
                Fail(n, what + " is a " + PrimName(v.type) + ", which the store does not keep");
        }
    }

    void Charge(const Node& n, size_t bytes) {
        // Tested before subtracting, since budget_ is unsigned and would wrap. A 10000-byte stream
        // gets 85536, so apart from its keys it may copy out a shared 1000-byte array 85 times.
        if (bytes > budget_) Fail(n, "shared objects expand to more than twice the stream's size");
        budget_ -= bytes;
    }

    NrbfScalar Scalar(const Node& n, const std::string& what) {
        switch (n.kind) {
            case Node::String:
                Charge(n, n.text.size());
                return n.text;
            case Node::PrimArray:
                // The element type is checked along with the shape, because raw holds plain bytes
                // for arrays of any primitive type.
                if (n.prim != PByte || !n.singleDimension)
                    Fail(n, what + " is an array of " + PrimName(n.prim) + ", not a byte[]");
                Charge(n, n.raw.size());
                return n.raw;
            case Node::ObjArray:
                Fail(n, what + " is an array of objects, which the store does not keep");
            case Node::Class:
                break;
        }
        const ClassInfo& info = p_.Info(n);
        const std::string name = Normalize(info.name);
        // A boxed number arrives as a class object. Zero is no valid primitive type, so it can
        // stand for a class the store does not keep.
        uint8_t want = name == "System.Int32"    ? PInt32
                       : name == "System.Int64"  ? PInt64
                       : name == "System.Single" ? PSingle
                                                 : 0;
        if (!want)
            Fail(n, what + " is of class \"" + info.name + "\", which the store does not keep");
        // This check guarantees that slots[0] is a primitive of the wanted type, which the line
        // after it relies on.
        if (info.members.size() != 1 || info.members[0] != "m_value" ||
            info.types[0].binaryType != BtPrimitive || info.types[0].prim != want)
            Fail(n, "boxed " + name + " without its single member m_value of that type");
        return FromPrim(n, n.slots[0].prim, what);
    }

    // A value may sit directly in the slot or behind a reference, depending on its type; both
    // forms end as the same scalar.
    NrbfScalar SlotScalar(const Node& owner, const Slot& s, const std::string& what) {
        switch (s.kind) {
            case Slot::Primitive:
                return FromPrim(owner, s.prim, what);
            case Slot::Ref: {
                const Node& n = Deref(owner, s, what);
                // Scalar would refuse a dictionary as well; testing here gives a message that says
                // what is wrong.
                if (n.kind == Node::Class && Normalize(p_.Info(n).name).rfind(DictPrefix, 0) == 0)
                    Fail(n, what + " is a nested dictionary, which the store does not keep");
                return Scalar(n, what);
            }
            default:
                Fail(owner, what + " is null, which the store does not keep");
        }
    }

    NrbfValue Dictionary(const Node& n, const ClassInfo& info) {
        // Dictionary`2[[System.String],[V]] with V one of the store's kinds.
        const std::string name = Normalize(info.name);
        static const char* valueTypes[] = {"System.Object", "System.String", "System.Int32",
                                           "System.Int64",  "System.Single", "System.Byte[]"};
        std::string valueType;
        // Compares the whole name, so the key type must be string and the value type must be on
        // the list.
        for (const char* v : valueTypes)
            if (name == std::string(DictPrefix) + "[System.String],[" + v + "]]") valueType = v;
        if (valueType.empty())
            Fail(n, "dictionary \"" + info.name +
                        "\" is not from string to one of the store's value kinds");
        const std::string generic = "[[System.String],[" + valueType + "]]";

        // A dictionary that was never added to is stored without KeyValuePairs and has three
        // members; otherwise there are four. MemberIndex later insists on their names.
        const bool hasPairs = info.members.size() == 4;
        if (info.members.size() != 3 && !hasPairs)
            Fail(n, "dictionary with " + std::to_string(info.members.size()) + " members");
        auto int32Member = [&](const char* member) {
            int32_t i = MemberIndex(n, info, member);
            const MemberType& t = info.types[i];
            // Checking the declared type makes it valid to read prim from the slot below.
            if (t.binaryType != BtPrimitive || t.prim != PInt32)
                Fail(n, std::string("dictionary member ") + member + " is not an Int32");
            return static_cast<int32_t>(static_cast<uint32_t>(n.slots[i].prim.bits));
        };
        const int32_t version = int32Member("Version");
        const int32_t hashSize = int32Member("HashSize");

        const Node& comparer = Deref(n, n.slots[MemberIndex(n, info, "Comparer")], "the Comparer");
        if (comparer.kind != Node::Class)
            Fail(comparer, "the dictionary's Comparer is not a class");
        const std::string cmp = Normalize(p_.Info(comparer).name);
        // NrbfDictionary compares keys as exact strings. With a comparer that ignores case, for
        // example, "A" and "a" would be one key in .NET and two here.
        if (cmp != "System.Collections.Generic.GenericEqualityComparer`1[[System.String]]" &&
            cmp != "System.Collections.Generic.NonRandomizedStringEqualityComparer")
            Fail(comparer, "unsupported key comparer \"" + p_.Info(comparer).name + "\"");

        if (hashSize < 0) Fail(n, "negative HashSize " + std::to_string(hashSize));
        // The opposite case, pairs with a HashSize of 0, is caught by FromStored.
        if (hashSize != 0 && !hasPairs)
            Fail(n, "HashSize " + std::to_string(hashSize) + " without KeyValuePairs");
        std::vector<NrbfDictionary::Entry> entries;
        if (hasPairs) {
            const Node& arr =
                Deref(n, n.slots[MemberIndex(n, info, "KeyValuePairs")], "KeyValuePairs");
            if (arr.kind != Node::ObjArray || !arr.singleDimension)
                Fail(arr, "KeyValuePairs is not a single-dimensional array of objects");
            // Built from the dictionary's own type arguments, so a pair with another value type is
            // refused.
            const std::string pairName = "System.Collections.Generic.KeyValuePair`2" + generic;
            std::unordered_set<std::string> seen;
            // A null or a run of nulls among the pairs is no reference, so Deref rejects it.
            for (const Slot& s : arr.slots) {
                const Node& kv = Deref(arr, s, "a key-value pair");
                if (kv.kind != Node::Class || Normalize(p_.Info(kv).name) != pairName)
                    Fail(kv, "a KeyValuePairs element is not a " + pairName);
                const ClassInfo& kvInfo = p_.Info(kv);
                if (kvInfo.members.size() != 2)
                    Fail(kv, "a key-value pair without exactly key and value");
                const Slot& key = kv.slots[MemberIndex(kv, kvInfo, "key")];
                const Node& keyNode = Deref(kv, key, "a key");
                if (keyNode.kind != Node::String) Fail(keyNode, "a key that is not a string");
                // FromStored refuses duplicates too; finding them here places the error at the
                // offending pair and not at the dictionary.
                if (!seen.insert(keyNode.text).second)
                    Fail(kv, "duplicate key \"" + keyNode.text + "\"");
                Charge(keyNode, keyNode.text.size());
                entries.emplace_back(keyNode.text,
                                     SlotScalar(kv, kv.slots[MemberIndex(kv, kvInfo, "value")],
                                                "the value of \"" + keyNode.text + "\""));
            }
        }
        try {
            // Pairs are passed on in stream order, which becomes the slot order when the store is
            // written again.
            return NrbfDictionary::FromStored(version, hashSize, std::move(entries));
        } catch (const std::invalid_argument& e) {
            // Turns the dictionary's own complaint into an NrbfError with a byte offset, so
            // callers of Read meet one error type for it.
            Fail(n, e.what());
        }
    }

    const Parser& p_;
    size_t budget_;
};

}  // namespace

// Runs both passes. The parser is a local that outlives the interpreter, and the returned value
// owns its data, so the caller may release the stream afterwards.
NrbfValue NrbfReader::Read(std::span<const uint8_t> stream) {
    Parser parser(stream);
    const int32_t root = parser.Parse();
    return Interpreter(parser, stream.size()).Root(root);
}

}  // namespace Tollvane
