/*
 * Looks up a published property of `instance` by name, reads its object value and, when that value
 * is a data source, returns that source's data set; every failure yields null.
 */
#include "libs/grid/core/DataSourceDataSetOfProperty.h"

#include "platform/classlib/core/TypInfo.h"
#include "platform/classlib/data/DBDataSource.h"

TDataSet* DataSourceDataSetOfProperty(const TObject& instance, std::string_view propertyName)
{
    const TPropInfo* prop = GetPropInfo(instance, propertyName);
    if (!prop || !prop->GetObject)
        return nullptr;
    try {
        const auto* source = dynamic_cast<const TDataSource*>(prop->GetObject(instance));
        return source ? source->DataSet() : nullptr;
    } catch (const Exception&) {
        return nullptr;
    }
}
