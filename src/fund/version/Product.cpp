#include "fund/version/Product.h"

#include "fund/debug/Assert.h"

namespace tz2 {

Product::Product(const std::wstring& companyName, const std::wstring& productName, int major, int minor)
    : m_bSet(true), m_CompanyName(companyName), m_ProductName(productName), m_iMajor(major), m_iMinor(minor)
{}

const std::wstring& Product::getCompanyName() const
{
    TZ2_ASSERT(m_bSet, "Version not set. Set version!");
    return m_CompanyName;
}

const std::wstring& Product::getProductName() const
{
    TZ2_ASSERT(m_bSet, "Version not set. Set version!");
    return m_ProductName;
}

} // namespace tz2
