#pragma once

#include <string>

// What is wrong with a value field as the file holds it (the hexadecimal
// text of the cipher's 8-byte blocks, upper-case, 16 characters a block),
// or the empty text when nothing is.
std::string ValueFieldProblem(const std::string& hexText);

// What keeps a deciphered database-system name from naming a variant
// program the launcher can start, or the empty text when nothing does.
std::string ProgramNameProblem(const std::string& dbSystemName);

// "VESTROPA_" + the database-system name, "MSSQL" mapped to "SQLSERVER", +
// ".EXE": the variant program the launcher starts for `dbSystemName`.
std::string VariantProgramFor(const std::string& dbSystemName);
