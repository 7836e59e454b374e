// demo_store.h  the demo service's data in SQLite: configuration, accounts, products,
// carriers, and every report the client sends.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "seed_file.h"

namespace qvdemo {

using Fields = std::vector<std::pair<std::string, std::string>>;

struct ServerEntry {
  std::string kind;  // "tgk", "rgk", "detector" or "socks"
  std::string ip, ip2;
  int port = 0;
  int ver = 0;
};

struct LinkEntry {
  std::string id, url;
};

struct AccountRecord {
  std::string login;
  std::string passwordHash;
  int id = 0;
  // Reply fields in reply order: fname, lname, email, phone, address, city, state, zip, country.
  Fields details;
  int ercode = 0;
  std::string error;
};

struct ProductRecord {
  std::string code, name, cc, qv1, qv2;
  std::optional<long long> ratio;
  long long balance = 0;
  std::string status;
};

struct CarrierRecord {
  std::string prefix, id, rate, active;
};

// A message the carrier check shows before calls to numbers beginning with `prefix`.
struct CarrierNotice {
  std::string prefix, text;
  long long ver = 0;   // 1000: shown before every such call, else once per version
  long long stop = 0;  // not 0: the call is not placed after the message
};

struct Report {
  long long number = 0;
  std::string kind, received, login;
  Fields fields;
};

// One connection, used under one lock: the HTTP servers answer on several threads.
class DemoStore {
 public:
  // Opens (creating) the database file; `error` says why when it returns none.
  static std::unique_ptr<DemoStore> Open(const std::string& path, std::string& error);
  ~DemoStore();
  DemoStore(const DemoStore&) = delete;
  DemoStore& operator=(const DemoStore&) = delete;

  // Whether the database holds no configuration yet (a fresh file).
  bool IsEmpty();
  // Fills an empty database from the seed in one transaction; nothing is kept on error.
  bool Seed(const std::vector<SeedSection>& seed, std::string& error);

  Fields Config();
  std::vector<LinkEntry> Links();
  std::vector<ServerEntry> Servers();
  std::optional<AccountRecord> FindAccount(const std::string& login);
  std::vector<ProductRecord> Products(const std::string& login);
  std::vector<CarrierRecord> Carriers();
  // The first notice for `number`, if any.
  std::optional<CarrierNotice> NoticeFor(const std::string& number);

  // Adds an account (hashing its password) with the given products.
  bool AddAccount(const AccountRecord& account, const std::string& password,
                  const std::vector<ProductRecord>& products, std::string& error);

  // Keeps one report ("call" or "client") with all its fields; returns its number or 0.
  long long RecordReport(const std::string& kind, const std::string& login, const Fields& fields);
  std::vector<Report> Reports(const std::string& kind);

 private:
  explicit DemoStore(sqlite3* db) : db_(db) {}
  bool Exec(const char* sql, std::string& error);
  bool InsertAccount(const AccountRecord& account, std::string& error);
  bool InsertProduct(const std::string& login, const ProductRecord& product, std::string& error);

  sqlite3* db_;
  std::mutex lock_;
};

}  // namespace qvdemo
