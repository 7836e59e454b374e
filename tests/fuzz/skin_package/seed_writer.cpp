// seed_writer.cpp  writes a few sound and damaged packages as the fuzzer's starting corpus.
#include <fstream>
#include <iostream>
#include <string>

#include "fixtures/zip_builder.h"

using namespace qv::fixtures;

namespace {

void Write(const std::string& folder, const std::string& name, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the file is complete when this
  // returns. FOLDER must exist beforehand, since ofstream creates files but no folders.
  std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: seed_writer FOLDER\n";
    return 2;
  }
  const std::string folder = argv[1];
  const std::string description =
      "<xml><global><image>qvin.jpg</image></global><group id=\"1\"><item id=\"key1\" "
      "action=\"button\"><x>1</x></item></group></xml>";
  Write(folder, "stored", ZipBuilder().AddStored("qvin_table.xml", description).Build());
  Write(folder, "deflated", ZipBuilder().AddDeflated("qvin_table.xml", description)
                                .AddDeflated("qvin.jpg", SampleBytes(3000, 1)).Build());
  // The upper-case name differs from the "qvin_table.xml" the fuzzer asks for, so this seed starts
  // mutation at a name that matches only when case is ignored.
  ZipMember streamed = MakeMember("QVIN_TABLE.XML", description);
  streamed.dataDescriptor = true;
  Write(folder, "descriptor", ZipBuilder().Prepend("stub").Add(streamed).Comment("c").Build());
  // The seed without a description member: its one member is named "a".
  Write(folder, "method12", ZipBuilder().Add(MakeMember("a", "x", 12)).Build());
  return 0;
}
