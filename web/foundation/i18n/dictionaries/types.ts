/** A dictionary: namespaces down to string leaves, the same shape in every language. */
export interface Dictionary {
  [key: string]: string | Dictionary;
}
