// The identity of the product: the company and product names name the two
// levels of the per-user data folder (company/product under the user's
// application-data folder); the version is major.minor.
#pragma once

#include <string>

namespace tz2 {

class Product {
public:
    // A record without values; its name getters assert until it is given some.
    Product() = default;
    Product(const std::wstring& companyName, const std::wstring& productName, int major, int minor);

    bool isSet() const { return m_bSet; }
    // Report "Version not set. Set version!" for a record without values (and
    // answer the empty name).
    const std::wstring& getCompanyName() const;
    const std::wstring& getProductName() const;
    int getMajor() const { return m_iMajor; }
    int getMinor() const { return m_iMinor; }

private:
    bool m_bSet = false;
    std::wstring m_CompanyName;
    std::wstring m_ProductName;
    int m_iMajor = 0;
    int m_iMinor = 0;
};

} // namespace tz2
