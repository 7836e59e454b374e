// record_printer.h  the service records as plain text, one value a line.
#pragma once

#include <ostream>

#include "service/service_client.h"

namespace qv::diag {

void PrintConfiguration(std::ostream& out, const ServiceConfig& config);
void PrintAccount(std::ostream& out, const AccountInfo& account);
void PrintProducts(std::ostream& out, const ProductList& products);
void PrintCarriers(std::ostream& out, const CarrierList& carriers);

}  // namespace qv::diag
