// curl_error_codes.cpp  one table; codes without a counterpart are internal errors.
#include "platform/curl/curl_error_codes.h"

#include <curl/curl.h>

#include "platform/http_transport.h"

namespace qv {
namespace {

// Turns a libcurl result into the WinINet-style number that callers of the transport's Send
// receive, by scanning a small constant table from the top.
struct CodePair {
  CURLcode curl;
  int internet;
};

// Several curl codes share one Internet code, so the mapping cannot be reversed: 12157 may mean a
// failed handshake, a client certificate problem or a cipher problem.
constexpr CodePair kCodes[] = {
    {CURLE_UNSUPPORTED_PROTOCOL, kInetUnrecognizedScheme},
    {CURLE_URL_MALFORMAT, kInetInvalidUrl},
    {CURLE_COULDNT_RESOLVE_PROXY, kInetNameNotResolved},
    {CURLE_COULDNT_RESOLVE_HOST, kInetNameNotResolved},
    {CURLE_COULDNT_CONNECT, kInetCannotConnect},
    {CURLE_WEIRD_SERVER_REPLY, kInetInvalidServerResponse},
    {CURLE_PARTIAL_FILE, kInetConnectionAborted},
    {CURLE_OPERATION_TIMEDOUT, kInetTimeout},
    {CURLE_SSL_CONNECT_ERROR, kInetSecurityChannelError},
    {CURLE_ABORTED_BY_CALLBACK, kInetOperationCancelled},
    {CURLE_TOO_MANY_REDIRECTS, kInetRedirectFailed},
    {CURLE_GOT_NOTHING, kInetInvalidServerResponse},
    {CURLE_SEND_ERROR, kInetConnectionReset},
    {CURLE_RECV_ERROR, kInetConnectionAborted},
    {CURLE_SSL_CERTPROBLEM, kInetSecurityChannelError},
    {CURLE_SSL_CIPHER, kInetSecurityChannelError},
    {CURLE_PEER_FAILED_VERIFICATION, kInetInvalidCa},
    {CURLE_USE_SSL_FAILED, kInetSecurityChannelError},
    {CURLE_SSL_CACERT_BADFILE, kInetInvalidCa},
    {CURLE_SSL_ISSUER_ERROR, kInetInvalidCa},
};

}  // namespace

// CURLE_OK has no row, so success would come back as 12004; Send calls this only once it has ruled
// success out.
int InternetCodeForCurl(int curlCode) {
  for (const CodePair& pair : kCodes) {
    // The first match wins, so a second row for the same curl code would never be reached.
    if (pair.curl == curlCode) return pair.internet;
  }
  return kInetInternalError;
}

}  // namespace qv
