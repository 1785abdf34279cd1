/*
 * Raises the data layer's EDatabaseError, with the component's name in front of the message when
 * there is one, and puts the query, data source and field classes in the class registry so forms
 * that name them can be read.
 */
#include "platform/classlib/data/DB.h"

#include "platform/classlib/core/Components.h"
#include "platform/classlib/data/ADODB.h"
#include "platform/classlib/data/DBDataSource.h"
#include "platform/classlib/data/DBFields.h"
#include "platform/rtl/Format.h"

void DatabaseError(std::string_view message, const TComponent* component, int errorCode)
{
    // A component whose name is empty adds no prefix, so the message never starts with a bare ":
    // ".
    if (component && !component->Name().empty())
        throw EDatabaseError(component->Name() + ": " + std::string(message), errorCode);
    throw EDatabaseError(std::string(message), errorCode);
}

void DatabaseErrorFmt(std::string_view format, std::string_view argument, const TComponent* component)
{
    // Only one argument is substituted, for the single %s in messages such as SFieldNotFound or
    // SFieldReadOnly.
    DatabaseError(Format(format, {argument}), component);
}

void RegisterDataClasses()
{
    RegisterClasses({TADOQuery::StaticClass(), TDataSource::StaticClass(), TStringField::StaticClass(),
                     TWideStringField::StaticClass(), TMemoField::StaticClass(), TIntegerField::StaticClass(),
                     TSmallintField::StaticClass(), TWordField::StaticClass(), TAutoIncField::StaticClass(),
                     TLargeintField::StaticClass(), TFloatField::StaticClass(), TCurrencyField::StaticClass(),
                     TBCDField::StaticClass(), TBooleanField::StaticClass(), TDateField::StaticClass(),
                     TTimeField::StaticClass(), TDateTimeField::StaticClass()});
}
