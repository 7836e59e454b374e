// skin_bench.cpp  parsing descriptions and replies, and extracting package members, set
// against zlib's own uncompress of the same members (our overhead should stay under 1.5x).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fixtures/zip_builder.h"
#include "skin/skin_description.h"
#include "skin/skin_package.h"
#include "skin/xml/xml_parser.h"

namespace {

using qv::fixtures::SampleBytes;
using qv::fixtures::ZipBuilder;

// A description of about 4 KB: global settings, the keypad and a few text elements.
std::string Description() {
  std::string text =
      "<?xml version=\"1.0\"?>\n<xml>\n<global><background>0x204060</background>"
      "<map>qvin_map.gif</map><image>qvin.jpg</image></global>\n"
      "<group id=\"dialbuttons\"><color>0x010203</color><x>10</x><y>120</y>"
      "<width>180</width><height>200</height><attr>0</attr>\n";
  const char* keys[] = {"key0", "key1", "key2", "key3", "key4", "key5",
                        "key6", "key7", "key8", "key9", "keystar", "keypond"};
  // Position in the grid of three columns: n = 4 (key4) lands at x = 10 + 60 * 1 = 70 and y = 120
  // + 50 * 1 = 170.
  int n = 0;
  for (const char* key : keys) {
    // 16 + n runs from 16 to 27, always two digits, so three copies make a full six-digit colour
    // that no other key shares: key4 gets 0x202020. The digits are decimal but are written where
    // hex is read, which does no harm as they only have to be distinct.
    const std::string c = std::to_string(16 + n);
    text += std::string("<item id=\"") + key + "\" action=\"button\"><color>0x" + c + c + c +
            "</color><x>" + std::to_string(10 + 60 * (n % 3)) + "</x><y>" +
            std::to_string(120 + 50 * (n / 3)) + "</y><width>56</width><height>46</height>"
            "<image>" + key + "_d.gif</image><himage>" + key + "_h.gif</himage></item>\n";
    ++n;
  }
  text += "</group>\n<group id=\"lcd\"><color>0x0a0b0c</color><x>10</x><y>20</y>"
          "<width>180</width><height>80</height>\n";
  for (const char* item : {"time", "message1", "message2", "phonenumber", "balance"}) {
    text += std::string("<item id=\"") + item + "\" action=\"text\"><color>0x112233</color>"
            "<x>12</x><y>24</y><width>160</width><height>14</height><align>left</align>"
            "<font>medium</font><attr>normal</attr></item>\n";
  }
  text += "</group>\n<group id=\"system\"><color>0x0d0e0f</color><x>0</x><y>0</y>"
          "<width>200</width><height>18</height>\n";
  for (const char* item : {"minimize", "close", "title", "logo"}) {
    text += std::string("<item id=\"") + item + "\" action=\"button\"><color>0x445566</color>"
            "<x>150</x><y>2</y><width>14</width><height>14</height><image>" + item +
            "_d.gif</image><himage>" + item + "_h.gif</himage></item>\n";
  }
  text += "<item id=\"swapskin\" action=\"skinchange\"><skin>night.qvz</skin><x>130</x>"
          "<y>2</y><width>14</width><height>14</height></item>\n";
  text += "</group>\n<!-- the end -->\n</xml>\n";
  return text;
}

// A service reply of about 300 bytes.
std::string Reply() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><xml><result>0</result><account>"
         "<id>100234</id><name>test user</name><balance>12.50</balance><currency>USD"
         "</currency><callplan>standard</callplan><maxcalllen>3600</maxcalllen></account>"
         "<message>welcome back</message><url>https://example.invalid/a</url></xml>";
}

// Keeps nothing of what it is handed except a running length, so BM_ParseReply times the parser
// itself and not the building of a record.
class CountingHandler : public qv::XmlHandler {
 public:
  void OnElement(const std::string&, const std::string& text, const std::string&) override {
    bytes += text.size();
  }
  // Grows over all callbacks of one parse. It starts at zero each time because the benchmark makes
  // a new handler per iteration.
  std::size_t bytes = 0;
};

// Times parsing together with building and destroying the description. The text is made once,
// before the loop, so composing it is not counted.
void BM_ParseDescription(benchmark::State& state) {
  const std::string text = Description();
  for (auto _ : state) {
    // Made anew in each iteration, so that no parse starts from the groups of the one before.
    qv::SkinDescription description;
    benchmark::DoNotOptimize(description.ParseDescription(text.data(), text.size()));
    benchmark::DoNotOptimize(description.groups().size());
  }
  // Iterations times text length gives the total input read, from which the library reports bytes
  // per second.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["text_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseDescription);

void BM_ParseReply(benchmark::State& state) {
  // The reply is fixed for the whole run. Handler and parser are both created inside the loop, the
  // handler first because the parser is constructed on it.
  const std::string text = Reply();
  for (auto _ : state) {
    CountingHandler handler;
    qv::XmlParser parser(handler);
    benchmark::DoNotOptimize(parser.Parse(text.data(), static_cast<std::ptrdiff_t>(text.size())));
    benchmark::DoNotOptimize(handler.bytes);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["text_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseReply);

// Image members are compressed formats already: part noise, part runs deflate finds.
std::string ImageLike(std::size_t size, unsigned seed) {
  std::string bytes = SampleBytes(size, seed);
  // Start of a xorshift sequence. The added 1 keeps seed 0 from giving state 0, which the shifts
  // below could never leave: every byte would then be overwritten with zero.
  std::uint32_t state = seed * 2654435761u + 1;
  for (std::size_t i = 0; i < size; ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The two low bits decide and the top byte supplies the value, so about one byte in four
    // becomes noise and the rest stay as SampleBytes made them. The same seed gives the same bytes
    // on every run.
    if (state % 4 == 0) bytes[i] = static_cast<char>(state >> 24);
  }
  return bytes;
}

// About 300 KB of package: the description, a background, a map and twelve key images.
struct Package {
  // names and contents run in parallel: contents[i] is the uncompressed data of the member
  // names[i].
  std::vector<std::string> names;
  std::vector<std::string> contents;
  std::string archive;
  // Sum of the sizes in contents. All three extraction benchmarks use it as their byte count,
  // which makes their throughputs comparable.
  std::size_t uncompressedTotal = 0;
};

// Built by the lambda on the first call and shared from then on. Each benchmark calls it before
// its timed loop, so neither the generating nor the compressing is measured.
const Package& SamplePackage() {
  static const Package package = [] {
    Package p;
    p.names = {"qvin_table.xml", "qvin.jpg", "qvin_map.gif"};
    p.contents = {Description(), ImageLike(180000, 1), ImageLike(60000, 2)};
    // Seeds 10 to 21 make the twelve images differ from each other and from the two larger ones.
    // With 180000 + 60000 + 12 * 17000 the images come to 444000 bytes before compression.
    for (int i = 0; i < 12; ++i) {
      p.names.push_back("key" + std::to_string(i) + "_d.gif");
      p.contents.push_back(ImageLike(17000, 10 + static_cast<unsigned>(i)));
    }
    ZipBuilder builder;
    for (std::size_t i = 0; i < p.names.size(); ++i) {
      builder.AddDeflated(p.names[i], p.contents[i]);
      p.uncompressedTotal += p.contents[i].size();
    }
    p.archive = builder.Build();
    return p;
  }();
  return package;
}

// Opening is inside the timed loop, so reading the archive's structure counts as part of our
// overhead. A new SkinPackage per iteration means that no member extracted earlier can be handed
// out again.
void BM_OpenPackageAndExtractEveryMember(benchmark::State& state) {
  const Package& p = SamplePackage();
  for (auto _ : state) {
    qv::SkinPackage package;
    package.OpenBytes(p.archive.data(), p.archive.size());
    for (const std::string& name : p.names) {
      const char* data = nullptr;
      std::size_t length = 0;
      if (!package.GetFile(name, data, length)) state.SkipWithError("extraction failed");
      benchmark::DoNotOptimize(data);
    }
  }
  // Counts the bytes that come out, not the archive's size; package_bytes reports the latter
  // separately.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * p.uncompressedTotal));
  state.counters["package_bytes"] = static_cast<double>(p.archive.size());
}
BENCHMARK(BM_OpenPackageAndExtractEveryMember);

// The yardstick: zlib's uncompress of the same members into buffers allocated per member,
// as the package reader allocates its output per member.
void BM_ZlibUncompressSameMembers(benchmark::State& state) {
  // Compression happens here, ahead of the loop, so that only decompression is timed.
  const Package& p = SamplePackage();
  std::vector<std::string> compressed;
  for (const std::string& content : p.contents)
    compressed.push_back(qv::fixtures::ZlibCompress(content));
  for (auto _ : state) {
    for (std::size_t i = 0; i < compressed.size(); ++i) {
      std::vector<char> out(p.contents[i].size());
      // In and out: the buffer's capacity on entry, the number of bytes written on return. It
      // therefore has to be set again for each member.
      uLongf length = static_cast<uLongf>(out.size());
      const int result =
          uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                     reinterpret_cast<const Bytef*>(compressed[i].data()),
                     static_cast<uLong>(compressed[i].size()));
      // The buffer has exactly the original size, so data that decompressed to more would end in
      // an error here rather than in Z_OK.
      if (result != Z_OK) state.SkipWithError("uncompress failed");
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * p.uncompressedTotal));
}
BENCHMARK(BM_ZlibUncompressSameMembers);

// The floor: one raw inflate call per member over the ZIP's own data, no checksum.
void BM_RawInflateSameMembers(benchmark::State& state) {
  const Package& p = SamplePackage();
  std::vector<std::string> compressed;
  for (const std::string& content : p.contents)
    compressed.push_back(qv::fixtures::RawDeflate(content));
  for (auto _ : state) {
    for (std::size_t i = 0; i < compressed.size(); ++i) {
      std::vector<char> out(p.contents[i].size());
      // Zeroed because inflateInit2 reads the allocator fields, where null selects zlib's own, and
      // the input fields.
      z_stream stream{};
      // Negative window bits mean raw deflate data without zlib header or trailer, here with the
      // full 32 KB window. A positive value would make inflate look for a header that RawDeflate's
      // output does not have.
      inflateInit2(&stream, -15);
      stream.next_in = reinterpret_cast<Bytef*>(compressed[i].data());
      stream.avail_in = static_cast<uInt>(compressed[i].size());
      stream.next_out = reinterpret_cast<Bytef*>(out.data());
      stream.avail_out = static_cast<uInt>(out.size());
      // All input and the full output space are supplied at once, so a single Z_FINISH call can
      // complete. Anything but Z_STREAM_END means that the stream did not end within them.
      if (inflate(&stream, Z_FINISH) != Z_STREAM_END) state.SkipWithError("inflate failed");
      // Releases the state that inflateInit2 allocated; it is needed once per member, or each pass
      // would leak.
      inflateEnd(&stream);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * p.uncompressedTotal));
}
BENCHMARK(BM_RawInflateSameMembers);

}  // namespace

BENCHMARK_MAIN();
