// account_info.h  the sign-in and client information replies: who the account is.
#pragma once

#include <cstdint>
#include <string>

#include "skin/xml/xml_parser.h"

namespace qv {

class AccountInfo : public XmlHandler {
 public:
  void OnElement(const std::string& name, const std::string& text,
                 const std::string& attributes) override;
  // Numbers to 0, texts to empty.
  void Empty();

  std::int32_t accountNumber = 0;
  std::string firstName, lastName, fullName;
  std::string email, phone, address, city, state, zip, country;
  std::string errorText;
  // 0: signed in; any other value is an account error (2 and 19 end the sign-in).
  std::int32_t errorCode = 0;
};

}  // namespace qv
