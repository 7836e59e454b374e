// account_info.cpp  the full name grows with the name elements in the order they arrive.
#include "service/account_info.h"

#include "base/trace_log.h"
#include "service/reply_numbers.h"

namespace qv {

// Fills an account record from reply elements, one call for each, where a recognised element
// overwrites its own field and fullName alone is built from two. Values last until Empty replaces
// the whole record, so what a later reply leaves out keeps its old value.
void AccountInfo::Empty() { *this = AccountInfo{}; }

void AccountInfo::OnElement(const std::string& name, const std::string& text,
                            const std::string&) {
  if (name == "id") {
    accountNumber = ReadReplyNumber(text);
  } else if (name == "fname") {
    if (text.empty()) return;
    firstName = text;
    // Restarts the full name, so order matters: "Ann" then "Lee" gives "Ann Lee", but "Lee" then
    // "Ann" leaves only "Ann".
    fullName = text;
  } else if (name == "lname") {
    if (text.empty()) return;
    lastName = text;
    if (!fullName.empty()) fullName += ' ';
    fullName += text;
  } else if (name == "email") {
    email = text;
  } else if (name == "phone") {
    phone = text;
  } else if (name == "address") {
    address = text;
  } else if (name == "city") {
    city = text;
  } else if (name == "state") {
    state = text;
  } else if (name == "zip") {
    zip = text;
  } else if (name == "country") {
    country = text;
  } else if (name == "error") {
    errorText = text;
    TraceLog(kTraceError, "%s", text.c_str());
  } else if (name == "ercode") {
    errorCode = ReadReplyNumber(text);
  }
}

}  // namespace qv
