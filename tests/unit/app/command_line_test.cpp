// The three command-line values: prefixes in any case, "/" or "-", cut to their buffers.
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(ParseCommandLine, Table) {
  struct Case {
    std::vector<std::string> arguments;
    std::string host, user, password;
  };
  const std::string longHost(300, 'h');
  const Case cases[] = {
      {{}, "", "", ""},
      {{"/host:svc.example.net", "/user:alice", "/pwd:pw"}, "svc.example.net", "alice", "pw"},
      {{"-HOST:a", "-User:b", "-PwD:c"}, "a", "b", "c"},
      {{"host:a", "user:b", "pwd"}, "", "", ""},         // no leading slash or dash
      {{"/host:first", "/host:second"}, "second", "", ""},  // the later one wins
      {{"/hostname:x", "/host", "/h:x"}, "", "", ""},
      {{"/host:" + longHost}, std::string(260, 'h'), "", ""},
      {{"/user:" + std::string(25, 'u'), "/pwd:" + std::string(21, 'p')},
       "", std::string(20, 'u'), std::string(20, 'p')},
      {{"/host:", "/user:bob"}, "", "bob", ""},
      {{"/wait", "--host:x", "/pwd:a:b"}, "", "", "a:b"},
  };
  for (const Case& c : cases) {
    const CommandLineValues v = ParseCommandLine(c.arguments);
    EXPECT_EQ(v.host, c.host);
    EXPECT_EQ(v.user, c.user);
    EXPECT_EQ(v.password, c.password);
  }
}

}  // namespace
}  // namespace qv
