// curl_error_codes.h  libcurl's result codes in the Internet client's numbering.
#pragma once

namespace qv {

// The InternetErrorCode (platform/http_transport.h) that stands for a CURLcode.
int InternetCodeForCurl(int curlCode);

}  // namespace qv
