// demo_store.cpp  every statement is prepared with bound parameters; nothing is pasted into SQL.
#include "demo_store.h"

#include <ctime>

#include "password_hash.h"

namespace qvdemo {
namespace {

// Keeps the demo service's data in one SQLite connection and hands it out as plain records. Open
// creates the tables, Seed fills a new database, and the remaining public methods read records or
// add accounts and reports. Each public method except Open takes lock_ for its whole run, while
// the private helpers expect it to be held already. Writes that touch several rows run between
// BEGIN and COMMIT, with ROLLBACK when a row fails. The `position` keys are numbered by SQLite as
// rows arrive, so reading by position gives back insertion order.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS config(position INTEGER PRIMARY KEY, name TEXT UNIQUE, value TEXT);
CREATE TABLE IF NOT EXISTS links(position INTEGER PRIMARY KEY, id TEXT, url TEXT);
CREATE TABLE IF NOT EXISTS servers(position INTEGER PRIMARY KEY, kind TEXT, ip TEXT, ip2 TEXT,
                                   port INTEGER, ver INTEGER);
CREATE TABLE IF NOT EXISTS accounts(login TEXT PRIMARY KEY, password_hash TEXT, id INTEGER,
                                    ercode INTEGER, error TEXT);
CREATE TABLE IF NOT EXISTS account_details(login TEXT, position INTEGER, name TEXT, value TEXT);
CREATE TABLE IF NOT EXISTS products(position INTEGER PRIMARY KEY, login TEXT, code TEXT,
                                    name TEXT, cc TEXT, qv1 TEXT, qv2 TEXT, ratio INTEGER,
                                    balance INTEGER, status TEXT);
CREATE TABLE IF NOT EXISTS carriers(position INTEGER PRIMARY KEY, prefix TEXT, id TEXT,
                                    rate TEXT, active TEXT);
CREATE TABLE IF NOT EXISTS carrier_notices(position INTEGER PRIMARY KEY, prefix TEXT, text TEXT,
                                           ver INTEGER, stop INTEGER);
CREATE TABLE IF NOT EXISTS reports(number INTEGER PRIMARY KEY, kind TEXT, received TEXT,
                                   login TEXT);
CREATE TABLE IF NOT EXISTS report_fields(report INTEGER, position INTEGER, name TEXT,
                                         value TEXT);
)sql";

// The details a seed account may carry, in the order they are stored and later returned. The order
// of the lines in the seed does not matter.
const char* const kDetailNames[] = {"fname", "lname", "email", "phone", "address",
                                    "city",  "state", "zip",   "country"};

// A prepared statement that finalises itself.
class Statement {
 public:
  // When the SQL cannot be prepared, stmt_ stays null. Step and Run test for that and return
  // false, so callers need no separate check after construction.
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return stmt_ != nullptr; }
  Statement& Bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once. Callers pass temporaries, such as the
    // result of NowText(), that are gone before the statement runs.
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Bind(int index, long long number) {
    sqlite3_bind_int64(stmt_, index, number);
    return *this;
  }
  Statement& BindNull(int index) {
    sqlite3_bind_null(stmt_, index);
    return *this;
  }
  // Step is for queries and is true while there is a row to read. Run is for statements that
  // return no rows and is true once they have finished. Using one in place of the other reports
  // success as failure.
  bool Step() { return ok() && sqlite3_step(stmt_) == SQLITE_ROW; }
  bool Run() { return ok() && sqlite3_step(stmt_) == SQLITE_DONE; }
  // Columns count from 0, whereas Bind indexes count from 1. The text is copied because SQLite's
  // pointer lasts only until the next step, and NULL becomes an empty string.
  std::string Text(int column) const {
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    return text ? reinterpret_cast<const char*>(text) : "";
  }
  long long Number(int column) const { return sqlite3_column_int64(stmt_, column); }
  // Needed where NULL and 0 mean different things, since Number gives 0 for both.
  bool IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Lenient on purpose of defaults: empty text gives 0, "12x" gives 12, and a value out of range is
// clamped to the limits of long long.
long long ToNumber(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

// UTC in the form "2001-02-03 04:05:06Z", 20 characters, which fits the buffer with its
// terminating zero.
std::string NowText() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%SZ", &parts);
  return text;
}

}  // namespace

std::unique_ptr<DemoStore> DemoStore::Open(const std::string& path, std::string& error) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    // SQLite usually returns a handle even when opening fails, because the message lives in it. So
    // the message is read first and the handle closed after; only without memory is it null, and
    // closing null does nothing.
    error = "cannot open database " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return nullptr;
  }
  // From here the store owns the connection, so the early return below closes it through the
  // destructor.
  std::unique_ptr<DemoStore> store(new DemoStore(db));
  // Lets a statement wait up to two seconds when another process holds the database, for example
  // when add-account runs beside a serving process.
  sqlite3_busy_timeout(db, 2000);
  // Runs at each opening. IF NOT EXISTS leaves present tables untouched, which also means that a
  // changed column here does not reach an existing database.
  if (!store->Exec(kSchema, error)) return nullptr;
  return store;
}

// Closing works only when no statement is left open. Statements are locals of the methods, so they
// are finalised before this can run.
DemoStore::~DemoStore() { sqlite3_close(db_); }

// Does not take lock_: std::mutex is not recursive and the callers already hold it, apart from
// Open, whose store nobody else can see yet.
bool DemoStore::Exec(const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message ? message : "database error";
  // SQLite allocates the message, so it is copied into `error` and then released with
  // sqlite3_free, which accepts null.
  sqlite3_free(message);
  return false;
}

// Adds up the rows of config and accounts, so a database with accounts but no configuration is not
// empty. A failed query gives false, which keeps the caller from seeding over data it could not
// read.
bool DemoStore::IsEmpty() {
  std::lock_guard guard(lock_);
  Statement count(db_, "SELECT (SELECT count(*) FROM config) + (SELECT count(*) FROM accounts)");
  return count.Step() && count.Number(0) == 0;
}

// Must run under lock_ and inside the caller's transaction. On failure the account row or some
// details may already be inserted, and only the caller's ROLLBACK removes them.
bool DemoStore::InsertAccount(const AccountRecord& account, std::string& error) {
  Statement insert(db_,
                   "INSERT INTO accounts(login, password_hash, id, ercode, error) "
                   "VALUES(?, ?, ?, ?, ?)");
  insert.Bind(1, account.login).Bind(2, account.passwordHash).Bind(3, account.id);
  insert.Bind(4, account.ercode).Bind(5, account.error);
  if (!insert.Run()) {
    // A login already in use ends here, because login is the primary key. The message is copied
    // before another call on the connection can replace it.
    error = "account " + account.login + ": " + sqlite3_errmsg(db_);
    return false;
  }
  long long position = 0;
  for (const auto& [name, value] : account.details) {
    Statement detail(db_,
                     "INSERT INTO account_details(login, position, name, value) "
                     "VALUES(?, ?, ?, ?)");
    // Positions start at 0 for each account and keep the order of `details`.
    detail.Bind(1, account.login).Bind(2, position++).Bind(3, name).Bind(4, value);
    if (!detail.Run()) {
      error = sqlite3_errmsg(db_);
      return false;
    }
  }
  return true;
}

// Has the same conditions as InsertAccount. Nothing checks that `login` exists, so in a seed a
// product section may come before its account.
bool DemoStore::InsertProduct(const std::string& login, const ProductRecord& product,
                              std::string& error) {
  Statement insert(db_,
                   "INSERT INTO products(login, code, name, cc, qv1, qv2, ratio, balance, status) "
                   "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)");
  insert.Bind(1, login).Bind(2, product.code).Bind(3, product.name).Bind(4, product.cc);
  insert.Bind(5, product.qv1).Bind(6, product.qv2);
  if (product.ratio) {
    insert.Bind(7, *product.ratio);
  } else {
    // A missing ratio is stored as NULL, not 0, so that Products can return it as missing again.
    insert.BindNull(7);
  }
  insert.Bind(8, product.balance).Bind(9, product.status);
  if (!insert.Run()) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

// Goes through the sections in order and inserts each by its name; the first bad section undoes
// the whole seed. Only config replaces existing rows, so a second run would add links, servers and
// products again, or fail on a known login.
bool DemoStore::Seed(const std::vector<SeedSection>& seed, std::string& error) {
  std::lock_guard guard(lock_);
  if (!Exec("BEGIN", error)) return false;
  // `why` arrives as a string of its own, so the reason survives the ROLLBACK, which would
  // overwrite SQLite's current message. The result of the ROLLBACK goes to a separate string to
  // keep `error` intact.
  auto fail = [&](const SeedSection& section, const std::string& why) {
    error = "seed section [" + section.name + "] at line " + std::to_string(section.line) +
            ": " + why;
    std::string ignored;
    Exec("ROLLBACK", ignored);
    return false;
  };
  for (const SeedSection& section : seed) {
    if (section.name == "config") {
      for (const auto& [name, value] : section.values) {
        // A repeated name replaces the earlier row and gets a new position, so the last value wins
        // and moves to the end of the list.
        Statement insert(db_, "INSERT OR REPLACE INTO config(name, value) VALUES(?, ?)");
        if (!insert.Bind(1, name).Bind(2, value).Run()) return fail(section, sqlite3_errmsg(db_));
      }
    } else if (section.name == "tgk" || section.name == "rgk" || section.name == "detector" ||
               section.name == "socks") {
      Statement insert(db_, "INSERT INTO servers(kind, ip, ip2, port, ver) VALUES(?, ?, ?, ?, ?)");
      insert.Bind(1, section.name).Bind(2, section.Get("ip")).Bind(3, section.Get("ip2"));
      insert.Bind(4, ToNumber(section.Get("port"))).Bind(5, ToNumber(section.Get("ver")));
      if (!insert.Run()) return fail(section, sqlite3_errmsg(db_));
    } else if (section.name == "link") {
      if (section.Get("id").empty() || section.Get("url").empty()) {
        return fail(section, "a link needs an id and a url");
      }
      Statement insert(db_, "INSERT INTO links(id, url) VALUES(?, ?)");
      if (!insert.Bind(1, section.Get("id")).Bind(2, section.Get("url")).Run()) {
        return fail(section, sqlite3_errmsg(db_));
      }
    } else if (section.name == "account") {
      AccountRecord account;
      account.login = section.Get("login");
      // An empty password is allowed as long as the key is present; an empty login is not.
      if (account.login.empty() || !section.Has("password")) {
        return fail(section, "an account needs a login and a password");
      }
      // Only the hash reaches the database; the plain password stays in the seed section.
      account.passwordHash = HashPassword(section.Get("password"));
      account.id = static_cast<int>(ToNumber(section.Get("id")));
      account.ercode = static_cast<int>(ToNumber(section.Get("ercode")));
      account.error = section.Get("error");
      for (const char* name : kDetailNames) {
        if (section.Has(name)) account.details.emplace_back(name, section.Get(name));
      }
      std::string why;
      if (!InsertAccount(account, why)) return fail(section, why);
    } else if (section.name == "product") {
      ProductRecord product;
      product.code = section.Get("id");
      if (product.code.empty() || section.Get("account").empty()) {
        return fail(section, "a product needs an account and an id");
      }
      product.name = section.Get("name");
      product.cc = section.Get("cc");
      product.qv1 = section.Get("qv1");
      product.qv2 = section.Get("qv2");
      // The key's presence decides, not its value: "ratio" set to 0 is stored as 0, and leaving it
      // out stores NULL.
      if (section.Has("ratio")) product.ratio = ToNumber(section.Get("ratio"));
      product.balance = ToNumber(section.Get("balance"));
      product.status = section.Get("status");
      std::string why;
      if (!InsertProduct(section.Get("account"), product, why)) return fail(section, why);
    } else if (section.name == "carrier") {
      Statement insert(db_, "INSERT INTO carriers(prefix, id, rate, active) VALUES(?, ?, ?, ?)");
      insert.Bind(1, section.Get("prefix")).Bind(2, section.Get("id"));
      insert.Bind(3, section.Get("rate")).Bind(4, section.Get("active"));
      if (!insert.Run()) return fail(section, sqlite3_errmsg(db_));
    } else if (section.name == "notice") {
      if (section.Get("text").empty()) return fail(section, "a notice needs a text");
      Statement insert(db_, "INSERT INTO carrier_notices(prefix, text, ver, stop) "
                            "VALUES(?, ?, ?, ?)");
      insert.Bind(1, section.Get("prefix")).Bind(2, section.Get("text"));
      insert.Bind(3, ToNumber(section.Get("ver"))).Bind(4, ToNumber(section.Get("stop")));
      if (!insert.Run()) return fail(section, sqlite3_errmsg(db_));
    } else {
      // A misspelt section name stops the seeding instead of being skipped, and the message gives
      // its line.
      return fail(section, "unknown section");
    }
  }
  return Exec("COMMIT", error);
}

Fields DemoStore::Config() {
  std::lock_guard guard(lock_);
  Fields values;
  Statement select(db_, "SELECT name, value FROM config ORDER BY position");
  while (select.Step()) values.emplace_back(select.Text(0), select.Text(1));
  return values;
}

std::vector<LinkEntry> DemoStore::Links() {
  std::lock_guard guard(lock_);
  std::vector<LinkEntry> links;
  Statement select(db_, "SELECT id, url FROM links ORDER BY position");
  while (select.Step()) links.push_back({select.Text(0), select.Text(1)});
  return links;
}

std::vector<ServerEntry> DemoStore::Servers() {
  std::lock_guard guard(lock_);
  std::vector<ServerEntry> servers;
  Statement select(db_, "SELECT kind, ip, ip2, port, ver FROM servers ORDER BY position");
  while (select.Step()) {
    servers.push_back({select.Text(0), select.Text(1), select.Text(2),
                       static_cast<int>(select.Number(3)), static_cast<int>(select.Number(4))});
  }
  return servers;
}

// Compares the login exactly, as SQLite's = on text is case-sensitive by default. Both queries run
// under one lock, so no other thread can change the account between its row and its details.
std::optional<AccountRecord> DemoStore::FindAccount(const std::string& login) {
  std::lock_guard guard(lock_);
  Statement select(db_,
                   "SELECT login, password_hash, id, ercode, error FROM accounts WHERE login = ?");
  select.Bind(1, login);
  if (!select.Step()) return std::nullopt;
  AccountRecord account;
  account.login = select.Text(0);
  account.passwordHash = select.Text(1);
  account.id = static_cast<int>(select.Number(2));
  account.ercode = static_cast<int>(select.Number(3));
  account.error = select.Text(4);
  Statement details(db_,
                    "SELECT name, value FROM account_details WHERE login = ? ORDER BY position");
  details.Bind(1, login);
  while (details.Step()) account.details.emplace_back(details.Text(0), details.Text(1));
  return account;
}

std::vector<ProductRecord> DemoStore::Products(const std::string& login) {
  std::lock_guard guard(lock_);
  std::vector<ProductRecord> products;
  Statement select(db_,
                   "SELECT code, name, cc, qv1, qv2, ratio, balance, status FROM products "
                   "WHERE login = ? ORDER BY position");
  select.Bind(1, login);
  while (select.Step()) {
    // The ratio starts out missing and is filled in below only when column 5 is not NULL.
    ProductRecord product{select.Text(0), select.Text(1), select.Text(2), select.Text(3),
                          select.Text(4), std::nullopt, select.Number(6), select.Text(7)};
    if (!select.IsNull(5)) product.ratio = select.Number(5);
    products.push_back(product);
  }
  return products;
}

std::vector<CarrierRecord> DemoStore::Carriers() {
  std::lock_guard guard(lock_);
  std::vector<CarrierRecord> carriers;
  Statement select(db_, "SELECT prefix, id, rate, active FROM carriers ORDER BY position");
  while (select.Step()) {
    carriers.push_back({select.Text(0), select.Text(1), select.Text(2), select.Text(3)});
  }
  return carriers;
}

std::optional<CarrierNotice> DemoStore::NoticeFor(const std::string& number) {
  std::lock_guard guard(lock_);
  Statement select(db_, "SELECT prefix, text, ver, stop FROM carrier_notices ORDER BY position");
  while (select.Step()) {
    // The first matching row wins, not the longest prefix: with "4" stored before "44", a number
    // starting with 44 gets the notice for "4". An empty prefix matches every number, so such a
    // row belongs last.
    if (!number.starts_with(select.Text(0))) continue;
    return CarrierNotice{select.Text(0), select.Text(1), select.Number(2), select.Number(3)};
  }
  return std::nullopt;
}

// The account and its products are stored together or not at all. Any hash already in `account` is
// replaced by one made from `password`.
bool DemoStore::AddAccount(const AccountRecord& account, const std::string& password,
                           const std::vector<ProductRecord>& products, std::string& error) {
  std::lock_guard guard(lock_);
  if (!Exec("BEGIN", error)) return false;
  AccountRecord stored = account;
  stored.passwordHash = HashPassword(password);
  bool ok = InsertAccount(stored, error);
  for (const ProductRecord& product : products) {
    // After the first failure the remaining products are skipped, so `error` keeps the reason of
    // the row that failed.
    if (ok) ok = InsertProduct(account.login, product, error);
  }
  std::string ignored;
  if (!ok) {
    Exec("ROLLBACK", ignored);
    return false;
  }
  return Exec("COMMIT", error);
}

// Numbers come from SQLite and start at 1 in an empty table, which leaves 0 free to mean failure.
// The report and its fields share a transaction, so no report is kept with only some of its
// fields.
long long DemoStore::RecordReport(const std::string& kind, const std::string& login,
                                  const Fields& fields) {
  std::lock_guard guard(lock_);
  std::string error;
  if (!Exec("BEGIN", error)) return 0;
  Statement insert(db_, "INSERT INTO reports(kind, received, login) VALUES(?, ?, ?)");
  if (!insert.Bind(1, kind).Bind(2, NowText()).Bind(3, login).Run()) {
    Exec("ROLLBACK", error);
    return 0;
  }
  // Must be read before the loop, because each field inserted below changes the last row id. The
  // lock keeps other threads from inserting in between.
  long long number = sqlite3_last_insert_rowid(db_);
  long long position = 0;
  for (const auto& [name, value] : fields) {
    Statement field(db_,
                    "INSERT INTO report_fields(report, position, name, value) VALUES(?, ?, ?, ?)");
    if (!field.Bind(1, number).Bind(2, position++).Bind(3, name).Bind(4, value).Run()) {
      Exec("ROLLBACK", error);
      return 0;
    }
  }
  // The number is given out only after the commit, so a caller never holds the number of a report
  // that was not kept.
  return Exec("COMMIT", error) ? number : 0;
}

// Reads the report rows first, oldest first, with empty field lists, then fills in each list with
// a query of its own. A kind without reports gives an empty vector.
std::vector<Report> DemoStore::Reports(const std::string& kind) {
  std::lock_guard guard(lock_);
  std::vector<Report> reports;
  Statement select(db_,
                   "SELECT number, kind, received, login FROM reports WHERE kind = ? "
                   "ORDER BY number");
  select.Bind(1, kind);
  while (select.Step()) {
    reports.push_back({select.Number(0), select.Text(1), select.Text(2), select.Text(3), {}});
  }
  for (Report& report : reports) {
    Statement fields(db_,
                     "SELECT name, value FROM report_fields WHERE report = ? ORDER BY position");
    fields.Bind(1, report.number);
    while (fields.Step()) report.fields.emplace_back(fields.Text(0), fields.Text(1));
  }
  return reports;
}

}  // namespace qvdemo
