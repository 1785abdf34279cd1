#pragma once

#include <string>

class TADOQuery;

// Appends a contact with `name` and `number` to `phonebook`, an open query of the manager's
// phonebook table (PB), and posts it.
void AddContact(TADOQuery& phonebook, const std::string& name, const std::string& number);
