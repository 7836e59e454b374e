// skin_package_test.cpp  archives built in code, sound and damaged, read through real files.
#include "skin/skin_package.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "fixtures/zip_builder.h"
#include "skin_test_support.h"

namespace qv {
namespace {

using fixtures::MakeMember;
using fixtures::SampleBytes;
using fixtures::ZipBuilder;
using fixtures::ZipLayout;
using fixtures::ZipMember;
using testing_support::TraceFolder;

// Checks reading skin archives, from sound ones to ones broken on purpose. Tests build archive
// bytes with ZipBuilder, open them as a file or from memory, and read members through Extract,
// which also checks what GetFile leaves in its output arguments. Two parameterised suites cover
// the bulk: one expects the exact bytes and no trace line, the other a failure with exactly one
// trace line. The last tests cut an archive at each length and flip its bytes one at a time.
const std::string kDescription = "<xml><global><map>default</map></global></xml>";

class SkinPackageTest : public testing::Test {
 protected:
  // Writes the archive as a package file and opens it by path.
  void OpenArchive(const std::string& bytes) {
    folder_.WriteFile("image/test.qvz", bytes);
    package_.Open(folder_.path() + "/image/test.qvz");
  }

  // The member's bytes, or nullopt when GetFile fails.
  std::optional<std::string> Extract(const std::string& name) {
    const char* data = nullptr;
    std::size_t length = 0;
    // A failed call must leave a null pointer and length 0, so a caller cannot pick up stale data.
    if (!package_.GetFile(name, data, length)) {
      EXPECT_EQ(data, nullptr);
      EXPECT_EQ(length, 0u);
      return std::nullopt;
    }
    // Holds for empty members too: success with length 0 still comes with a pointer.
    EXPECT_NE(data, nullptr);
    // Copied at once, because a later GetFile on the same package replaces the data.
    return std::string(data, length);
  }

  // Declared before the package, so it is destroyed after it and the folder outlives the reader.
  TraceFolder folder_;
  SkinPackage package_;
};

// The archive is a function, so the bytes are built only when the case runs.
struct SoundCase {
  const char* label;
  std::function<std::string()> archive;
  const char* request;
  std::string expected;
};

// GoogleTest finds this by name and prints the label in failure messages; otherwise it would dump
// the raw bytes of the struct.
void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.label; }

class SoundArchives : public SkinPackageTest, public testing::WithParamInterface<SoundCase> {};

TEST_P(SoundArchives, ExtractsTheExactBytes) {
  const SoundCase& c = GetParam();
  OpenArchive(c.archive());
  EXPECT_EQ(Extract(c.request), c.expected);
  // Success must be silent: trace lines are for failures.
  EXPECT_TRUE(folder_.Lines().empty());
}

// With a data descriptor the sizes follow the data, so the reader has to take them from the
// central directory instead of the local header.
ZipMember WithDescriptor(ZipMember member) {
  member.dataDescriptor = true;
  return member;
}

ZipMember WithExtras(ZipMember member) {
  // The local and central extra fields differ in length on purpose. A reader that skipped the
  // local one by the central length would start 230 bytes too early.
  member.localExtra = std::string(300, 'L');
  member.centralExtra = std::string(70, 'C');
  member.comment = "member comment";
  return member;
}

// Three steps of 65,535 bytes and a rest of 3,395, so the read ends on a partial step.
const std::string kLarge = SampleBytes(200000, 7);
// Exactly two full steps with nothing left over, where a loop might stop early or ask for more.
const std::string kTwoSteps = SampleBytes(2 * 65535, 9);

// The label becomes part of the test name, so it must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Members, SoundArchives,
    testing::Values(
        SoundCase{"stored",
                  [] { return ZipBuilder().AddStored("qvin_table.xml", kDescription).Build(); },
                  "qvin_table.xml", kDescription},
        SoundCase{"deflated",
                  [] { return ZipBuilder().AddDeflated("qvin_table.xml", kDescription).Build(); },
                  "qvin_table.xml", kDescription},
        SoundCase{"capitalised_name_found_in_lower_case",
                  [] { return ZipBuilder().AddDeflated("QVIN_TABLE.XML", kDescription).Build(); },
                  "qvin_table.xml", kDescription},
        SoundCase{"requested_in_capitals",
                  [] { return ZipBuilder().AddDeflated("qvin.jpg", "jpeg").Build(); },
                  "QVIN.JPG", "jpeg"},
        SoundCase{"prepended_bytes",
                  [] {
                    // The offsets in the archive do not count these 300 bytes, so each of them
                    // points 300 too low.
                    return ZipBuilder().Prepend(SampleBytes(300, 1)).AddDeflated("a.gif", "GIF")
                        .Build();
                  },
                  "a.gif", "GIF"},
        SoundCase{"long_archive_comment",
                  [] {
                    return ZipBuilder().AddStored("a.gif", "GIF").Comment(std::string(1000, 'c'))
                        .Build();
                  },
                  "a.gif", "GIF"},
        SoundCase{"longest_archive_comment",
                  [] {
                    // 65,535 is the largest length the 16-bit comment field can hold. The end
                    // record is 22 bytes, so it starts 65,557 bytes before the end, the farthest a
                    // search has to go.
                    return ZipBuilder().AddStored("a.gif", "GIF")
                        .Comment(std::string(65535, 'c')).Build();
                  },
                  "a.gif", "GIF"},
        SoundCase{"data_descriptor_with_zero_local_sizes",
                  [] {
                    // The second member is the one requested, so it has to be located by its
                    // directory entry rather than at the start of the file.
                    return ZipBuilder()
                        .Add(WithDescriptor(MakeMember("a.gif", kDescription)))
                        .Add(WithDescriptor(MakeMember("b.gif", "second", fixtures::kZipStored)))
                        .Build();
                  },
                  "b.gif", "second"},
        SoundCase{"empty_stored",
                  [] { return ZipBuilder().AddStored("empty.txt", "").Build(); },
                  "empty.txt", ""},
        SoundCase{"empty_deflated",
                  [] { return ZipBuilder().AddDeflated("empty.txt", "").Build(); },
                  "empty.txt", ""},
        SoundCase{"large_deflated_in_many_steps",
                  [] { return ZipBuilder().AddDeflated("big.bmp", kLarge).Build(); },
                  "big.bmp", kLarge},
        SoundCase{"large_stored_in_many_steps",
                  [] { return ZipBuilder().AddStored("big.bmp", kLarge).Build(); },
                  "big.bmp", kLarge},
        SoundCase{"exact_multiple_of_the_step",
                  [] { return ZipBuilder().AddDeflated("two.bmp", kTwoSteps).Build(); },
                  "two.bmp", kTwoSteps},
        SoundCase{"extra_fields_and_comments_skipped",
                  [] {
                    return ZipBuilder().Add(WithExtras(MakeMember("a.gif", "first")))
                        .Add(WithExtras(MakeMember("b.gif", "second"))).Build();
                  },
                  "b.gif", "second"},
        SoundCase{"duplicate_names_first_wins",
                  [] {
                    // Both names match the request once case is ignored, and the earlier directory
                    // entry decides.
                    return ZipBuilder().AddStored("Qvin.jpg", "first").AddStored("qvin.JPG", "second")
                        .Build();
                  },
                  "qvin.jpg", "first"}),
    [](const testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.label); });

TEST_F(SkinPackageTest, CorrectsOffsetsForPrependedData) {
  OpenArchive(ZipBuilder().Prepend(std::string(300, 'x')).AddDeflated("a.gif", "GIF")
                  .AddStored("b.gif", "B").Build());
  // The end record gives the directory's place as if nothing came before the archive; the
  // correction is the gap to where it really is.
  EXPECT_EQ(package_.OffsetCorrection(), 300);
  EXPECT_EQ(Extract("a.gif"), "GIF");
  EXPECT_EQ(Extract("b.gif"), "B");
}

TEST_F(SkinPackageTest, FindsTheEndRecordAcrossTheChunkBoundary) {
  // The backwards search reads 32,768-byte chunks overlapping by 3 bytes; these comment
  // lengths put the end record's signature on, across and just past a chunk boundary.
  for (std::size_t comment = 32740; comment <= 32752; ++comment) {
    OpenArchive(ZipBuilder().AddStored("a.gif", "GIF").Comment(std::string(comment, 'c')).Build());
    EXPECT_EQ(Extract("a.gif"), "GIF") << comment;
  }
}

TEST_F(SkinPackageTest, SecondGetFileReplacesTheFirst) {
  OpenArchive(ZipBuilder().AddDeflated("a.txt", std::string(5000, 'a'))
                  .AddStored("b.txt", "bb").Build());
  const char* first = nullptr;
  std::size_t firstLength = 0;
  ASSERT_EQ(package_.GetFile("a.txt", first, firstLength), 1);
  EXPECT_EQ(firstLength, 5000u);
  const char* second = nullptr;
  std::size_t secondLength = 0;
  // `first` must not be read from here on, because this call replaces the data it pointed to.
  ASSERT_EQ(package_.GetFile("b.txt", second, secondLength), 1);
  EXPECT_EQ(std::string(second, secondLength), "bb");
  // Reading another member in between does not stop the first from being read again.
  EXPECT_EQ(Extract("a.txt"), std::string(5000, 'a'));
}

TEST_F(SkinPackageTest, NamesAreComparedWholeAsStored) {
  OpenArchive(ZipBuilder().AddStored("skin/qvin.jpg", "jpeg").AddStored("x\\y.gif", "gif")
                  .Build());
  // Folder parts are not stripped: the bare file name does not match "skin/qvin.jpg".
  EXPECT_EQ(Extract("qvin.jpg"), std::nullopt);
  EXPECT_EQ(Extract("SKIN/QVIN.JPG"), "jpeg");
  // Slash and backslash count as different characters; only case is ignored.
  EXPECT_EQ(Extract("x/y.gif"), std::nullopt);
  EXPECT_EQ(Extract("x\\y.gif"), "gif");
}

TEST_F(SkinPackageTest, TracesTheRequestedNameOnFailure) {
  // Method 12 is neither stored nor deflated, so the member is listed in the directory but cannot
  // be extracted.
  ZipMember shrunk = MakeMember("bad.gif", "x", 12);
  OpenArchive(ZipBuilder().AddStored("a.gif", "a").Add(shrunk).Build());
  EXPECT_EQ(Extract("Missing.GIF"), std::nullopt);
  EXPECT_EQ(Extract("BAD.gif"), std::nullopt);
  // The lines repeat the name as the caller spelled it, "BAD.gif", and not the stored "bad.gif".
  EXPECT_EQ(folder_.Lines(), (std::vector<std::string>{"failed to find file(Missing.GIF)",
                                                            "failed to extract file(BAD.gif)"}));
  // Describes the latest failure, here the one for BAD.gif, and must name the method number.
  EXPECT_NE(package_.LastFailure().find("12"), std::string::npos) << package_.LastFailure();
  EXPECT_EQ(Extract("a.gif"), "a");  // still usable
  // A successful read clears the text of the earlier failure.
  EXPECT_TRUE(package_.LastFailure().empty());
}

TEST_F(SkinPackageTest, MissingFileOrFolderHasNoMembers) {
  package_.Open(folder_.path() + "/image/none.qvz");
  EXPECT_EQ(package_.MemberCount(), 0u);
  EXPECT_EQ(Extract("qvin_table.xml"), std::nullopt);
  // Writing a file below it makes "folder.qvz" a directory, so the path exists but cannot be read
  // as an archive.
  folder_.WriteFile("image/folder.qvz/inside", "x");
  package_.Open(folder_.path() + "/image/folder.qvz");
  EXPECT_EQ(Extract("qvin_table.xml"), std::nullopt);
  EXPECT_EQ(folder_.Lines(), (std::vector<std::string>{"failed to find file(qvin_table.xml)",
                                                            "failed to find file(qvin_table.xml)"}));
}

TEST_F(SkinPackageTest, CloseForgetsTheMembers) {
  OpenArchive(ZipBuilder().AddStored("a.gif", "a").Build());
  EXPECT_EQ(package_.MemberCount(), 1u);
  package_.Close();
  EXPECT_EQ(package_.MemberCount(), 0u);
  EXPECT_EQ(Extract("a.gif"), std::nullopt);
}

TEST_F(SkinPackageTest, ReadsMembersFromBytesInMemory) {
  // Kept in a variable that outlives the read, so the test does not depend on OpenBytes copying
  // the bytes.
  const std::string archive = ZipBuilder().AddDeflated("a.gif", kLarge).Build();
  package_.OpenBytes(archive.data(), archive.size());
  EXPECT_EQ(Extract("a.gif"), kLarge);
}

// Damaged archives: each must end in a failure result, never a hang or a stray read.
enum class Outcome { NotFound, NotExtracted };

// NotFound means the directory never yielded the member; NotExtracted means it was listed but its
// data was refused. The two leave different trace lines.
struct DamageCase {
  const char* label;
  std::function<std::string()> archive;
  Outcome outcome;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.label; }

class DamagedArchives : public SkinPackageTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedArchives, EndInAFailureResult) {
  const DamageCase& c = GetParam();
  OpenArchive(c.archive());
  EXPECT_EQ(Extract("m.gif"), std::nullopt);
  const std::string expected = c.outcome == Outcome::NotFound ? "failed to find file(m.gif)"
                                                              : "failed to extract file(m.gif)";
  // The whole list is compared: one failed request writes one line and no more.
  EXPECT_EQ(folder_.Lines(), std::vector<std::string>{expected});
}

ZipMember Member(const std::function<void(ZipMember&)>& damage,
                 std::uint16_t method = fixtures::kZipDeflated) {
  ZipMember member = MakeMember("m.gif", SampleBytes(3000, 3), method);
  // Damage is applied to a finished, sound 3,000-byte member, so just the fields the callback sets
  // are wrong.
  damage(member);
  return member;
}

std::string One(const ZipMember& member) { return ZipBuilder().Add(member).Build(); }

// Cuts a valid deflate stream to its first `keep` bytes. The directory states the shortened
// length, so the sizes agree with the file and the missing end shows up only while inflating.
std::string CutDeflate(std::size_t keep) {
  const std::string content = SampleBytes(20000, 4);
  const std::string deflated = fixtures::RawDeflate(content);
  ZipMember member = MakeMember("m.gif", content);
  // `keep` is capped at the stream's length, and 0 leaves a member with no data at all.
  member.rawData = deflated.substr(0, std::min(keep, deflated.size()));
  member.dataDescriptor = true;
  member.centralCompressedSize = static_cast<std::uint32_t>(member.rawData->size());
  return One(member);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedArchives,
    testing::Values(
        DamageCase{"no_such_member", [] { return ZipBuilder().AddStored("other.gif", "x").Build(); },
                   Outcome::NotFound},
        DamageCase{"not_a_zip", [] { return SampleBytes(5000, 5); }, Outcome::NotFound},
        DamageCase{"empty_file", [] { return std::string(); }, Outcome::NotFound},
        DamageCase{"end_signature_wrong",
                   [] { return ZipBuilder().AddStored("m.gif", "x").EndSignature(0x06054b51).Build(); },
                   Outcome::NotFound},
        DamageCase{"end_record_cut",
                   [] {
                     // The end record is 22 bytes long, so cutting 10 leaves its signature in
                     // place but the record incomplete.
                     std::string a = ZipBuilder().AddStored("m.gif", "x").Build();
                     return a.substr(0, a.size() - 10);
                   },
                   Outcome::NotFound},
        // The offset correction absorbs a wrong directory offset, which then misplaces
        // every local header instead.
        DamageCase{"directory_offset_wrong",
                   [] { return ZipBuilder().AddStored("m.gif", "x").EndDirectoryOffset(7).Build(); },
                   Outcome::NotExtracted},
        DamageCase{"directory_size_wrong",
                   [] { return ZipBuilder().AddStored("m.gif", "x").EndDirectorySize(10).Build(); },
                   Outcome::NotFound},
        DamageCase{"directory_beyond_the_file",
                   [] {
                     // Offset and size add up to 0x100000000, which wraps to 0 in 32 bits; the
                     // bounds check must not be fooled by such a sum.
                     return ZipBuilder().AddStored("m.gif", "x").EndDirectoryOffset(0xfffffff0u)
                         .EndDirectorySize(0x10).Build();
                   },
                   Outcome::NotFound},
        DamageCase{"central_signature_wrong",
                   [] { return One(Member([](ZipMember& m) { m.centralSignature = 0x02014b51; })); },
                   Outcome::NotFound},
        DamageCase{"method_12",
                   [] { return One(Member([](ZipMember&) {}, 12)); }, Outcome::NotExtracted},
        DamageCase{"local_signature_wrong",
                   [] { return One(Member([](ZipMember& m) { m.localSignature = 0x04034b51; })); },
                   Outcome::NotExtracted},
        DamageCase{"local_method_differs",
                   [] { return One(Member([](ZipMember& m) { m.localMethod = 0; })); },
                   Outcome::NotExtracted},
        DamageCase{"local_name_length_differs",
                   [] { return One(Member([](ZipMember& m) { m.localNameLength = 4; })); },
                   Outcome::NotExtracted},
        DamageCase{"local_crc_differs",
                   [] { return One(Member([](ZipMember& m) { m.localCrc = 1; })); },
                   Outcome::NotExtracted},
        DamageCase{"local_offset_beyond_the_file",
                   [] { return One(Member([](ZipMember& m) { m.centralLocalOffset = 0x7ffffff0; })); },
                   Outcome::NotExtracted},
        DamageCase{"claims_gigabytes",
                   [] {
                     return One(Member([](ZipMember& m) {
                       m.dataDescriptor = true;
                       // Claims 3 GiB for a 3,000-byte content. The refusal has to come as an
                       // ordinary failure result and not from an attempt to allocate that much.
                       m.centralUncompressedSize = 0xc0000000u;
                     }));
                   },
                   Outcome::NotExtracted},
        DamageCase{"claims_more_than_the_bound",
                   [] {
                     return One(Member([](ZipMember& m) {
                       m.dataDescriptor = true;
                       // One byte over the bound. The raw data is a thousandth of the bound, a
                       // ratio deflate can reach, so the claim is not absurd on that ground.
                       m.centralUncompressedSize = kMaxSkinMemberSize + 1;
                       m.rawData = std::string(kMaxSkinMemberSize / 1000, '\0');
                       m.centralCompressedSize = static_cast<std::uint32_t>(m.rawData->size());
                     }));
                   },
                   Outcome::NotExtracted},
        DamageCase{"claims_more_than_deflate_can_expand",
                   [] {
                     return One(Member([](ZipMember& m) {
                       m.dataDescriptor = true;
                       // 10 MiB is below what the case above claims per byte of bound, but roughly
                       // 3,000 bytes of input would have to grow about 3,500 times, and deflate
                       // cannot exceed about 1,032.
                       m.centralUncompressedSize = 10u * 1024 * 1024;
                     }));
                   },
                   Outcome::NotExtracted},
        DamageCase{"compressed_size_beyond_the_file",
                   [] {
                     return One(Member([](ZipMember& m) {
                       m.dataDescriptor = true;
                       // Close to the 32-bit limit, so adding the data's position to it must not
                       // wrap round to a value inside the file.
                       m.centralCompressedSize = 0xfffffff0u;
                     }));
                   },
                   Outcome::NotExtracted},
        DamageCase{"stored_data_shorter_than_declared",
                   [] {
                     return One(Member(
                         [](ZipMember& m) {
                           m.dataDescriptor = true;
                           // Stored data is not compressed, so its two sizes have to be equal;
                           // here they are 100 and 3,000.
                           m.centralCompressedSize = 100;
                         },
                         fixtures::kZipStored));
                   },
                   Outcome::NotExtracted},
        DamageCase{"deflate_stream_cut_short", [] { return CutDeflate(500); },
                   Outcome::NotExtracted},
        DamageCase{"deflate_stream_cut_to_nothing", [] { return CutDeflate(0); },
                   Outcome::NotExtracted},
        DamageCase{"deflate_stream_ends_before_declared_size",
                   [] {
                     return One(Member([](ZipMember& m) {
                       m.dataDescriptor = true;
                       // The stream is intact and ends after 3,000 bytes, one short of the claim.
                       // Delivering fewer bytes than declared counts as a failure.
                       m.centralUncompressedSize = 3001;
                     }));
                   },
                   Outcome::NotExtracted},
        DamageCase{"deflate_data_is_garbage",
                   [] {
                     return One(Member([](ZipMember& m) {
                       // The low bits of 0xff select a block type that deflate reserves, so
                       // inflating fails at the first block.
                       m.rawData = std::string(2000, '\xff');
                       m.dataDescriptor = true;
                       m.centralCompressedSize = 2000;
                     }));
                   },
                   Outcome::NotExtracted}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.label); });

TEST_F(SkinPackageTest, DamagedSecondRecordKeepsTheFirst) {
  ZipMember second = MakeMember("b.gif", "b");
  // Reading the directory ends at the record without a valid signature, but the records before it
  // stay usable.
  second.centralSignature = 0;
  OpenArchive(ZipBuilder().AddStored("a.gif", "a").Add(second).Build());
  EXPECT_EQ(Extract("a.gif"), "a");
  EXPECT_EQ(Extract("b.gif"), std::nullopt);
}

TEST_F(SkinPackageTest, MoreEntriesClaimedThanRecordsKeepsTheRealOnes) {
  OpenArchive(ZipBuilder().AddStored("a.gif", "a").AddDeflated("b.gif", "b").EndEntryCount(500)
                  .Build());
  // The count in the end record is only a claim; the two records really present decide.
  EXPECT_EQ(package_.MemberCount(), 2u);
  EXPECT_EQ(Extract("b.gif"), "b");
}

TEST_F(SkinPackageTest, EveryTruncationEndsInAFailureOrTheExactBytes) {
  ZipLayout layout;
  const std::string content = SampleBytes(4000, 8);
  const std::string archive =
      ZipBuilder().AddDeflated("a.gif", content).AddStored("b.gif", "bee").Build(&layout);
  // Runs from an empty file to one byte short of the full archive, so the intact archive itself is
  // not among the cases.
  for (std::size_t length = 0; length < archive.size(); ++length) {
    const std::string cut = archive.substr(0, length);
    package_.OpenBytes(cut.data(), cut.size());
    const std::optional<std::string> a = Extract("a.gif");
    // Either outcome passes, but wrong or partial bytes reported as a success do not.
    EXPECT_TRUE(!a || *a == content) << length;
    const std::optional<std::string> b = Extract("b.gif");
    EXPECT_TRUE(!b || *b == "bee") << length;
  }
}

TEST_F(SkinPackageTest, EveryFlippedByteEndsInAFailureOrTheDeclaredSize) {
  // CRCs are never checked, so a flip may change the bytes; but a success always delivers
  // exactly the declared size, and every call returns without straying out of a buffer
  // (the sanitizer build checks the latter).
  const std::string archive = ZipBuilder().AddDeflated("a.gif", SampleBytes(2000, 2))
                                  .AddStored("b.gif", "bee").Comment("c").Build();
  for (std::size_t at = 0; at < archive.size(); ++at) {
    std::string flipped = archive;
    // Exclusive-or with a nonzero value changes the byte at each position: 0x50 becomes 0x0a.
    flipped[at] = static_cast<char>(flipped[at] ^ 0x5a);
    package_.OpenBytes(flipped.data(), flipped.size());
    // The flip may have dropped records, so the loop goes by what the package still lists.
    for (std::size_t i = 0; i < package_.MemberCount(); ++i) {
      const ZipMemberRecord record = package_.Member(i);
      // Asks for the name as the package now has it, so a member whose name was hit by the flip is
      // still read.
      const std::optional<std::string> bytes = Extract(record.name);
      if (bytes) {
        // The declared size comes from the same, possibly altered, record, so the check holds even
        // where the flip changed the size field.
        EXPECT_EQ(bytes->size(), record.uncompressedSize) << at;
      }
    }
  }
}

}  // namespace
}  // namespace qv
