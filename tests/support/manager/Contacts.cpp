/*
 * Appends one row to the open query, sets NAME and NUM as strings and posts it.
 */
#include "tests/support/manager/Contacts.h"

#include "platform/classlib/data/ADODB.h"
#include "platform/classlib/data/DBFields.h"

void AddContact(TADOQuery& phonebook, const std::string& name, const std::string& number)
{
    phonebook.Append();
    phonebook.FieldByName("NAME")->SetAsString(name);
    phonebook.FieldByName("NUM")->SetAsString(number);
    phonebook.Post();
}
